// Run-time value variables of timers and the completeness rules of timers and counters.
#include "declarations/timers.h"

#include <cstdint>
#include <iterator>

#include "core/message_codes.h"
#include "core/messages.h"
#include "core/symbols.h"

namespace lumo {

namespace {

struct RuntimeMember {
  const char* suffix;  // qualified-name suffix after the timer's name
  uint32_t mark;       // run-time mark of the generated variable
};
constexpr RuntimeMember kPlainValue[] = {{".VAL", kRuntimeMarkValue}};
constexpr RuntimeMember kPulseValues[] = {{".VAL_PULSE", kRuntimeMarkPulse},
                                          {".VAL_PAUSE", kRuntimeMarkPulse}};

bool table_has_room() {
  return symtab_current()->count <= kSymbolsInUseMax - 1;
}

// The initial value of a generated variable: the timer's time, and for the pause variable of a
// pulse timer its pause time (the value it stands for), when set.
int64_t runtime_initial_value(const Symbol& timer, const RuntimeMember& member) {
  if (member.suffix == kPulseValues[1].suffix && timer.value_slot >= 0) return timer.value_slot;
  return timer.vardef1 >= 0 ? timer.vardef1 : 0;
}

// One generated variable of `timer`. 1, 0 after a reported error, kFatal.
int create_runtime_variable(int timer, const RuntimeMember& member) {
  const int line = sym(timer).decl_line;
  // Checked before the alias entry is made, so that no entry names a variable that is missing.
  if (!table_has_room()) {
    report_code(kE803, line);
    return 0;
  }
  char name[kSymbolNameSize] = {};
  if (make_unique_member_name(timer, member.suffix, name) != 1) return 0;
  AddSymbolArgs args{};
  args.name = name;
  args.cls = kClsIntern;
  args.type_word = kTypeTimerValue;
  args.width = kTimerValueWidth;
  args.decl_line = line;
  args.initial_value = runtime_initial_value(sym(timer), member);
  args.system_declaration = true;
  const int index = symtab_current()->count;
  const int added = add_symbol(args);
  if (added == kFatal) return kFatal;
  if (added != 1) {
    msg_arg(name);
    report_code(added, line);
    return 0;
  }
  sym(index).state |= member.mark << kRuntimeMarkShift;
  return allocate_assignment_array(index);
}

bool is_continuous(int usage) { return (usage & kModeCont) != 0; }

// An error of the rules at the declaration line; answers 1 (one error counted).
int error_at(int code, const Symbol& s) {
  report_code(code, s.decl_line);
  return 1;
}
void warn_at(int code, const Symbol& s) { report_code(code, s.decl_line); }

}  // namespace

int create_runtime_value_variables() {
  SymbolTable* t = symtab_current();
  const int last = t->count;
  for (int i = t->first_user; i < last; ++i) {
    const Symbol& s = t->records[i];
    if (s.cls != kClsTimer || (s.usage & kUsageRuntimeValue) == 0) continue;
    const bool pulse = (s.state & kStatePulseMode) != 0;
    const RuntimeMember* members = pulse ? kPulseValues : kPlainValue;
    const size_t count = pulse ? std::size(kPulseValues) : std::size(kPlainValue);
    for (size_t m = 0; m < count; ++m) {
      const int r = create_runtime_variable(i, members[m]);
      if (r != 1) return r;
    }
  }
  return 1;
}

int check_timer_counter(int index) {
  Symbol& s = sym(index);
  if (s.cls != kClsTimer && s.cls != kClsCounter) return 0;
  const bool timer = s.cls == kClsTimer;
  const bool runtime = (s.usage & kUsageRuntimeValue) != 0;
  int errors = 0;
  if (s.vardef1 == -1) {
    errors += error_at(kE622, s);
  } else if (timer && s.mode_defined && is_continuous(s.usage) && s.value_slot == -1) {
    errors += error_at(kE622, s);
  }
  if (!timer && s.value_slot != -1 && s.value_slot != s.vardef1) {
    warn_at(kW642, s);
  }
  if (timer && s.mode_defined && !is_continuous(s.usage) && runtime) {
    errors += error_at(kE640, s);
  }
  const bool upper_given = s.debounce != 0 && s.debounce != kUpperLimitNone;
  if (timer && s.debounce == 0) s.debounce = kUpperLimitNone;
  if ((s.timer_flags & kTimerEnableDefined) == 0) errors += error_at(kE623, s);
  if (s.reset_link == 0) errors += error_at(kE624, s);
  if (s.polarity == -1) errors += error_at(kE625, s);
  if (s.mode_defined) {
    const int word = s.usage & (kUsageModeMask | kUsageRuntimeValue);
    if (word != kModeSingleShot && word != kModeSingleShotSe &&
        (s.timer_flags & kTimerRestartDefined) != 0) {
      warn_at(kW641, s);
      s.timer_flags &= ~kTimerRestartDefined;
    }
  } else {
    errors += error_at(kE626, s);
  }
  if (timer && !runtime && (upper_given || s.pin != 0)) warn_at(kW643, s);
  if (!timer && s.clock_link == 0) errors += error_at(kE627, s);
  return errors;
}

int check_timers_and_counters() {
  SymbolTable* t = symtab_current();
  int errors = 0;
  for (int i = t->first_user; i < t->count; ++i) errors += check_timer_counter(i);
  return errors;
}

}  // namespace lumo
