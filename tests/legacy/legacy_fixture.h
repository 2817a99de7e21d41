// A fixture for legacy-path tests: compiles a source text in-process for a legacy model and
// hands back the result, the device report, the error listing and the progress lines; and a
// reader of the equations of a device report that evaluates them on given input values.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/settings.h"
#include "driver/startup.h"
#include "legacy/legacy.h"
#include "temp_files.h"

namespace lumo_test {

struct LegacyRun {
  int result = 0;
  bool report_exists = false;
  std::string report;   // the .zw file
  std::string listing;  // the .err file
  std::string out;      // standard output
};

inline LegacyRun compile_legacy_text(const std::string& source, int model = lumo::kRL1,
                                     int level = lumo::kMinComplete) {
  LegacyRun run;
  const std::string dir = scratch_dir("legacy");
  write_file(dir + "/prog.lqs", source);
  lumo::reset_all_modules();
  lumo::g_run.effective_model = lumo::kModelTable[model].effective;
  lumo::g_run.requested_model = model;
  lumo::g_run.requested_model_decl = model;
  lumo::g_run.min_level = level;
  lumo::g_run.language = lumo::kEnglish;
  const std::string base = dir + "/prog";
  EXPECT_EQ(2, lumo::form_file_names(base.c_str(), &lumo::g_run.files));
  lumo::g_run.pin_map = static_cast<uint32_t*>(std::calloc(lumo::kPinMapWords, sizeof(uint32_t)));
  lumo::messages_reset();
  lumo::g_msg.language = lumo::kEnglish;
  lumo::g_msg.source_path = lumo::g_run.files.source;
  ::testing::internal::CaptureStdout();
  run.result = lumo::run_legacy_path();
  run.out = ::testing::internal::GetCapturedStdout();
  std::free(lumo::g_run.pin_map);
  lumo::g_run.pin_map = nullptr;
  run.report_exists = file_exists(base + ".zw");
  run.report = read_file(base + ".zw");
  run.listing = read_file(base + ".err");
  return run;
}

// One equation of a device report: the left side, whether it was written inverted ("NOT q ="),
// and its product terms (each literal a name, negated ones with a leading '!').
struct Equation {
  std::string name;
  bool inverted = false;
  bool constant = false;
  bool constant_value = false;
  std::vector<std::vector<std::string>> terms;
  int stated_terms = -1;  // the number after ';'
};

inline std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  size_t b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

inline std::vector<std::string> split(const std::string& s, const std::string& sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + sep.size();
  }
}

inline std::vector<std::string> read_term(const std::string& text) {
  std::vector<std::string> literals;
  for (const std::string& part : split(text, " & ")) {
    std::string literal = trim(part);
    if (literal.rfind("NOT ", 0) == 0) literal = "!" + trim(literal.substr(4));
    literals.push_back(literal);
  }
  return literals;
}

// The equations before the end mark, in file order.
inline std::vector<Equation> read_equations(const std::string& report) {
  std::vector<Equation> equations;
  const std::string body = report.substr(0, report.find("\n\n__END"));
  Equation* current = nullptr;
  for (const std::string& raw : split(body, "\n")) {
    if (raw.empty()) continue;
    if (raw.rfind("\t\t\t\t; ", 0) == 0) {
      if (current) current->stated_terms = std::atoi(raw.c_str() + 6);
      current = nullptr;
      continue;
    }
    std::string line = raw;
    if (raw.rfind("\t\t", 0) != 0) {
      equations.emplace_back();
      current = &equations.back();
      size_t eq = raw.find(" = ");
      std::string left = raw.substr(0, eq);
      if (left.rfind("NOT ", 0) == 0) {
        current->inverted = true;
        left = left.substr(4);
      }
      current->name = left;
      line = raw.substr(eq + 3);
      if (line.rfind("__VCC", 0) == 0 || line.rfind("__GND", 0) == 0) {
        current->constant = true;
        current->constant_value = line[2] == 'V';
        current->stated_terms = 1;
        current = nullptr;
        continue;
      }
    }
    if (!current) continue;
    std::string term = line;
    bool more = term.size() >= 3 && term.compare(term.size() - 3, 3, " OR") == 0;
    if (more) term = term.substr(0, term.size() - 3);
    current->terms.push_back(read_term(term));
  }
  return equations;
}

inline const Equation* find_equation(const std::vector<Equation>& all, const std::string& name) {
  for (const Equation& e : all) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// The value of the signal on the given variable values (absent names count as 0).
inline bool evaluate(const Equation& e, const std::map<std::string, bool>& values) {
  bool sum = e.constant_value;
  if (!e.constant) {
    sum = false;
    for (const auto& term : e.terms) {
      bool product = true;
      for (const std::string& literal : term) {
        const bool negated = literal[0] == '!';
        auto it = values.find(negated ? literal.substr(1) : literal);
        bool v = it != values.end() && it->second;
        product = product && (negated ? !v : v);
      }
      sum = sum || product;
    }
  }
  return e.inverted ? !sum : sum;
}

using Reference = std::function<bool(const std::map<std::string, bool>&)>;

// Checks the equation of `name` against `reference` on every combination of `inputs`.
inline void expect_equivalent(const std::vector<Equation>& all, const std::string& name,
                              const std::vector<std::string>& inputs, const Reference& reference) {
  const Equation* e = find_equation(all, name);
  ASSERT_NE(nullptr, e) << "no equation for " << name;
  if (!e->constant) {
    EXPECT_EQ(static_cast<int>(e->terms.size()), e->stated_terms) << name;
  }
  for (unsigned row = 0; row < (1u << inputs.size()); ++row) {
    std::map<std::string, bool> values;
    for (size_t i = 0; i < inputs.size(); ++i) values[inputs[i]] = ((row >> i) & 1) != 0;
    ASSERT_EQ(reference(values), evaluate(*e, values)) << name << " at row " << row;
  }
}

}  // namespace lumo_test
