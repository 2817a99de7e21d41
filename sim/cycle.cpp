// Cycle loop of the offline simulation.
#include "cycle.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStepsBetweenClockLooks = 64;
constexpr auto kProgressEvery = std::chrono::seconds(1);

struct Scale {
  std::int64_t ns;
  const char* word;
};
constexpr Scale kScales[] = {{60000000000LL, "min"}, {1000000000, "s"}, {1000000, "ms"},
                             {1000, "us"}};

// Sorts the changes by index, keeping the order of those of one signal: the last paths report
// theirs in declaration order already, so the rest is sorted and merged with them.
void in_declaration_order(std::vector<Change>& changes) {
  const auto by_index = [](const Change& a, const Change& b) { return a.index < b.index; };
  auto sorted_from = changes.end();
  if (!changes.empty()) --sorted_from;
  while (sorted_from != changes.begin() && !by_index(*sorted_from, *(sorted_from - 1))) {
    --sorted_from;
  }
  std::stable_sort(changes.begin(), sorted_from, by_index);
  std::inplace_merge(changes.begin(), sorted_from, changes.end(), by_index);
}

}  // namespace

std::string format_time(std::int64_t ns) {
  for (const Scale& s : kScales) {
    if (ns >= s.ns) {
      char text[64];
      if (ns % s.ns == 0) {
        std::snprintf(text, sizeof text, "%lld %s", static_cast<long long>(ns / s.ns), s.word);
      } else {
        std::snprintf(text, sizeof text, "%.3f %s", static_cast<double>(ns) / s.ns, s.word);
      }
      return text;
    }
  }
  return std::to_string(ns) + " ns";
}

bool run_cycles(LuaHost& host, TraceWriter* trace, const CycleSettings& s, std::int64_t& steps,
                std::string& error) {
  const std::int64_t total = s.time_ns / s.delta_ns;
  std::vector<Change> changes;
  const Clock::time_point start = Clock::now();
  Clock::time_point next_progress = start + kProgressEvery;
  for (steps = 0; steps < total; ++steps) {
    const std::int64_t t = steps * s.delta_ns;
    if (!host.step(t, s.stimulate, error)) return false;
    if (trace != nullptr) {
      changes.clear();
      host.take_changes(changes);
      // The values of one time in declaration order, whichever path reported them.
      in_declaration_order(changes);
      if (steps == 0) {
        trace->initial(changes);
      } else {
        trace->changes(t, changes);
      }
    }
    if (!host.commit(error)) return false;
    if (s.progress && steps % kStepsBetweenClockLooks == 0 && Clock::now() >= next_progress) {
      std::fprintf(stderr, "LumoSim: %s of %s simulated\n", format_time(t).c_str(),
                   format_time(s.time_ns).c_str());
      next_progress += kProgressEvery;
    }
  }
  return trace == nullptr || trace->finish(total * s.delta_ns, error);
}

}  // namespace sim
