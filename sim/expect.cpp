// Trace comparison for --expect.
#include "expect.h"

#include <algorithm>
#include <cstdio>

namespace sim {

namespace {

constexpr std::int64_t kFsPerNs = 1000000;

std::vector<std::int64_t> change_times(const VcdVar* a, const VcdVar* b) {
  std::vector<std::int64_t> times;
  for (const VcdVar* v : {a, b}) {
    if (v == nullptr) continue;
    for (const VcdChange& c : v->changes) times.push_back(c.time_fs);
  }
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  return times;
}

bool first_difference(const VcdVar& e, const VcdVar& g, Difference& d) {
  for (std::int64_t t : change_times(&e, &g)) {
    const std::string ev = Vcd::value_at(e, t);
    const std::string gv = Vcd::value_at(g, t);
    if (ev != gv) {
      d = {e.name, t, ev, gv};
      return true;
    }
  }
  return false;
}

std::string shown(const std::string& v) {
  if (v.empty()) return "nothing";
  return v.size() == 1 ? v : "b" + v;
}

}  // namespace

std::vector<Difference> compare_traces(const Vcd& expected, const Vcd& got) {
  std::vector<Difference> out;
  for (const VcdVar& e : expected.vars) {
    const VcdVar* g = got.find(e.name);
    Difference d;
    if (g == nullptr) {
      out.push_back({e.name, 0, Vcd::value_at(e, 0), ""});
    } else if (first_difference(e, *g, d)) {
      out.push_back(d);
    }
  }
  for (const VcdVar& g : got.vars) {
    if (expected.find(g.name) == nullptr) out.push_back({g.name, 0, "", Vcd::value_at(g, 0)});
  }
  if (expected.end_fs != got.end_fs) {
    out.push_back({"(end)", std::min(expected.end_fs, got.end_fs), "", ""});
  }
  return out;
}

std::string describe(const Difference& d) {
  char when[64];
  if (d.time_fs % kFsPerNs == 0) {
    std::snprintf(when, sizeof when, "%lld ns", static_cast<long long>(d.time_fs / kFsPerNs));
  } else {
    std::snprintf(when, sizeof when, "%.6f ns", static_cast<double>(d.time_fs) / kFsPerNs);
  }
  if (d.signal == "(end)") return std::string("the traces end at different times, from ") + when;
  return d.signal + ": at " + when + " expected " + shown(d.expected) + ", got " + shown(d.got);
}

}  // namespace sim
