// The post-check: the whole-program checks after the statement pass, in their order, each over
// the user variables in table order.
#include "statements/postcheck.h"

#include <cstdio>
#include <cstring>

#include "core/codes.h"
#include "core/log.h"
#include "core/message_codes.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/symbols.h"
#include "declarations/comm.h"
#include "declarations/timers.h"
#include "outputs/pinfile.h"
#include "statements/calls.h"
#include "statements/statements.h"

namespace lumo {

namespace {

constexpr int kRefused = -1;              // the post-check's result when assignments are refused
constexpr uint32_t kStateRuntimeLoopExempt = 1024;  // a run-time value may feed itself back
constexpr uint32_t kAliasGroupBit = 0x80000000u;
constexpr uint32_t kAliasGroupMask = 0xffffu;
constexpr int kNoIndex = -1;
constexpr int kDefaultBitrate = 5;        // 9600 bit/s
constexpr int kDefaultFormat = 2;         // 8E1
constexpr int kClsUnusedCombinational = 7;

// The run state: the loop search's work arrays and the retentive-memory table.
struct PostCheckState {
  // Strongly connected components of the unclocked dependency graph (an iterative search).
  int order[kSymbolCapacity];      // discovery number, -1 not yet found
  // The smallest discovery number of an open variable that this one is known to reach. It starts
  // as the variable's own number and can only fall during the search.
  int low[kSymbolCapacity];
  int component[kSymbolCapacity];  // component number, -1 while open
  int stack[kSymbolCapacity];      // the open variables
  bool on_stack[kSymbolCapacity];
  int frame_variable[kSymbolCapacity];
  int frame_entry[kSymbolCapacity];
  int seen_stamp[kSymbolCapacity];  // the sequence that last met a variable (one hit per sequence)
  int loop_hits[kSymbolCapacity];   // searched sequences of its loop that contain the variable
  bool missing_reported[kSymbolCapacity];
  RetainTable retain;
};

// Static storage starts as zeros, but the loop search needs -1 as its "not found" mark, so
// postcheck_reset has to run before find_components. run_post_check does this on each call.
PostCheckState g_post;

Symbol& rec(int i) { return g_sym.program.records[i]; }
// The state word also carries other marks above the low four bits, so states are compared only
// after this masking.
int assign_state(const Symbol& s) { return static_cast<int>(s.state & kStateBits); }
bool has_clock(const Symbol& s) { return s.clock_link != 0; }
bool has_reset(const Symbol& s) { return s.reset_link != 0; }
bool is_function_name(const Symbol& s) { return s.cls == kClsFunction || s.cls == kClsLibFunction; }
bool is_runtime_value(const Symbol& s) { return (s.state & kRuntimeMarkMask) != 0; }

void report_named(int code, const char* name, int line) {
  msg_args(name, nullptr);
  report_code(code, line);
}

// ---- step 1: incompletely defined combinational variables -----------------------------------

bool is_combinational_class(int cls) {
  return cls == kClsOutput || cls == kClsGlobal || cls == kClsIntern || cls == kClsAuxiliary ||
         cls == kClsInOut || cls == kClsUnusedCombinational;
}

// Pending (8), the branch states (9 to 11) and read-only (3) all count as incomplete here. A
// variable still in a branch state has not been given a value in every alternative of its
// structure.
bool is_complete_state(int state) {
  return state == kStateNone || state == kStateComplete || state == kStateMemberAssigned ||
         state == kStateBlockOutput;
}

// Reports E126 for each incomplete variable, but W132 only until the first refusal. With A (reset,
// no clock), B (incomplete) and C (reset, no clock) in table order, A gets W132, B gets E126 and C
// gets nothing.
bool check_incomplete_variables() {
  const SymbolTable& t = g_sym.program;
  bool refused = false;
  for (int i = t.first_user; i < t.count; ++i) {
    Symbol& s = rec(i);
    if (s.name[0] == '\0') continue;
    // A clocked variable can keep its value when no branch assigns it, so only unclocked ones must
    // be defined in every case.
    if (!has_clock(s) && !is_runtime_value(s) && is_combinational_class(s.cls) &&
        !is_complete_state(assign_state(s))) {
      report_named(kE126, s.name, s.decl_line);
      refused = true;
      continue;
    }
    if (refused || s.cls == kClsTimer || s.cls == kClsCounter) continue;
    if (has_reset(s) && !has_clock(s)) report_named(kW132, s.name, s.decl_line);
  }
  return refused;
}

// ---- step 2: combinational loops ------------------------------------------------------------

// The searched definition of a variable: its level-0 value, or the root condition or selector
// of its top-level structure.
const SeqEntry* definition_of(int variable) {
  // Only this one sequence is followed: a null result means the variable has no outgoing edges in
  // the dependency graph. Both find_components and count_loop_hits read it, so their edges agree.
  const StmtNode* node = chain_node_of(variable);
  if (node == nullptr) return nullptr;
  if (node->value != nullptr) return node->value;
  if (node->child != nullptr) return node->child->condition;
  return nullptr;
}

// Both fields must be zero: an entry with code 0 and any flag set is still part of the sequence.
bool at_end(const SeqEntry* e) { return e->code == 0 && e->flags == 0; }

// The variable an entry leads the search to, or kNoIndex: constants, operators, function names
// (their arguments follow as entries of their own) and clocked variables end the path there.
int search_target(const SeqEntry& e) {
  if ((e.flags & kEntryVariable) == 0 || (e.flags & kEntryFunction) != 0) return kNoIndex;
  const SymbolTable& t = g_sym.program;
  // The range test must precede rec(), since it keeps system records and codes beyond the table
  // from being used as an index into the user variables.
  if (e.code < t.first_user || e.code >= t.count) return kNoIndex;
  const Symbol& s = rec(e.code);
  if (is_function_name(s)) return kNoIndex;
  if (chain_node_of(e.code) == nullptr) {
    // Both passes over the sequences come through here, so the mark limits the message to one per
    // variable and run. The test stands before the clock test, so a clocked variable without a
    // chain node is reported too.
    if (!g_post.missing_reported[e.code]) report_code(kUnknownErrorCode, s.decl_line);
    g_post.missing_reported[e.code] = true;
    return kNoIndex;
  }
  if (has_clock(s)) return kNoIndex;
  return e.code;
}

// Finds the loops of the dependency graph (variable -> the unclocked variables its definition
// reads) with one depth-first search over every edge: linear in the graph's size.
void find_components() {
  // Tarjan's algorithm with explicit frames instead of recursion, so a long dependency chain
  // cannot exhaust the call stack. A variable gets a frame only when first discovered, which
  // bounds the depth by the number of variables.
  PostCheckState& p = g_post;
  const SymbolTable& t = g_sym.program;
  int counter = 0, components = 0, open = 0;
  for (int root = t.first_user; root < t.count; ++root) {
    // Clocked variables are never roots, and search_target never returns them, so their component
    // stays -1.
    if (p.order[root] >= 0 || chain_node_of(root) == nullptr || has_clock(rec(root))) continue;
    int depth = 0;
    p.frame_variable[0] = root;
    p.frame_entry[0] = 0;
    p.order[root] = p.low[root] = counter++;
    p.stack[open++] = root;
    p.on_stack[root] = true;
    while (depth >= 0) {
      const int v = p.frame_variable[depth];
      const SeqEntry* def = definition_of(v);
      int next = kNoIndex;
      while (def != nullptr && !at_end(&def[p.frame_entry[depth]]) && next == kNoIndex) {
        // The position is advanced before any descent, so when the search comes back to this
        // variable it resumes at the following entry and reads no entry twice.
        const int w = search_target(def[p.frame_entry[depth]++]);
        if (w == kNoIndex) continue;
        if (p.order[w] < 0) {
          // A variable already found but no longer on the stack belongs to a closed component and
          // must not lower the value; otherwise separate loops would merge.
          next = w;
        } else if (p.on_stack[w] && p.order[w] < p.low[v]) {
          p.low[v] = p.order[w];
        }
      }
      if (next != kNoIndex) {
        ++depth;
        p.frame_variable[depth] = next;
        p.frame_entry[depth] = 0;
        p.order[next] = p.low[next] = counter++;
        p.stack[open++] = next;
        p.on_stack[next] = true;
        continue;
      }
      // No earlier open variable is reachable, so everything above v on the stack forms its
      // component. If A reads B and B reads A, A gets number 0 and B gets 1; B sees A and its low
      // becomes 0, A inherits 0, and closing A pops B and A together.
      if (p.low[v] == p.order[v]) {
        int w;
        do {
          w = p.stack[--open];
          p.on_stack[w] = false;
          p.component[w] = components;
        } while (w != v);
        ++components;
      }
      --depth;
      if (depth >= 0) {
        const int parent = p.frame_variable[depth];
        // For a child whose component has just closed this changes nothing, because its low equals
        // its own number, which is larger than the parent's.
        if (p.low[v] < p.low[parent]) p.low[parent] = p.low[v];
      }
    }
  }
}

// A sequence searched from a variable of a loop that reads another variable of the same loop
// (or itself) is one hit for the variable read: the sequence a search from it would meet.
void count_loop_hits() {
  // Needs the finished component numbers from find_components. A variable alone in its component
  // gets a hit only if it reads itself. The stamp makes repeated reads count once: A := B AND B
  // gives B one hit from A.
  PostCheckState& p = g_post;
  const SymbolTable& t = g_sym.program;
  for (int v = t.first_user; v < t.count; ++v) {
    if (p.component[v] < 0) continue;
    const SeqEntry* def = definition_of(v);
    for (const SeqEntry* e = def; e != nullptr && !at_end(e); ++e) {
      const int w = search_target(*e);
      if (w == kNoIndex || p.component[w] != p.component[v] || p.seen_stamp[w] == v) continue;
      p.seen_stamp[w] = v;
      p.loop_hits[w]++;
    }
  }
}

bool is_loop_start(int i) {
  const Symbol& s = rec(i);
  const int type = type_code(s);
  // Narrows which variables are reported, not which take part in the search: one that fails this
  // test can still be a link in another variable's loop.
  return assign_state(s) != kStateNone && !has_clock(s) && chain_node_of(i) != nullptr &&
         type != kTypeFbInstance && type != kTypeUserType && !is_function_name(s);
}

void check_loops() {
  const SymbolTable& t = g_sym.program;
  find_components();
  count_loop_hits();
  for (int i = t.first_user; i < t.count; ++i) {
    if (!is_loop_start(i) || (rec(i).state & kStateRuntimeLoopExempt) != 0) continue;
    // One S001 per hit. With A := B AND C, B := A and C := A, A is read by two sequences of the
    // loop and is reported twice, B and C once each.
    for (int k = 0; k < g_post.loop_hits[i]; ++k) report_named(kS001, rec(i).name, rec(i).decl_line);
  }
}

// ---- step 3: alias groups -------------------------------------------------------------------

bool check_alias_use() {
  const SymbolTable& t = g_sym.program;
  bool refused = false;
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& m = rec(i);
    // With the top bit set the record is not treated as a member. Otherwise the low 16 bits are
    // taken as the table index of its group.
    if ((m.alias_link & kAliasGroupBit) != 0) continue;
    const int group = static_cast<int>(m.alias_link & kAliasGroupMask);
    if (group < t.first_user || group >= t.count || group == i) continue;
    const Symbol& g = rec(group);
    // The conflict needs a bit-alias group that is completely assigned as a whole, and a member
    // whose clock or reset link is kConditionOwn.
    if (type_code(g) != kTypeBitAlias || assign_state(g) != kStateComplete) continue;
    if (m.clock_link != kConditionOwn && m.reset_link != kConditionOwn) continue;
    report_named(kE125, m.name, m.decl_line);
    refused = true;
  }
  return refused;
}

// ---- steps 4, 7, 8: constants, clock sources, input conditions ------------------------------

void check_constants() {
  const SymbolTable& t = g_sym.program;
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = rec(i);
    // Any assignment state at all counts, even an incomplete one. The error is reported here but
    // does not change the result of run_post_check.
    if ((s.modifiers & kModConstant) && assign_state(s) != kStateNone)
      report_named(kE076, s.name, s.decl_line);
  }
}

void check_clock_sources() {
  const SymbolTable& t = g_sym.program;
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = rec(i);
    if (!has_clock(s)) continue;
    // The source is looked up again by its text, and an index of 0 or below is treated as not
    // found.
    const int source = find_symbol(s.clock_text);
    if (source <= 0 || (rec(source).flags & kFlagClock) == 0)
      report_named(kW141, s.name, s.decl_line);
  }
}

// A clock or reset on an input is overridden when the input also has a debounce, a delay
// (value_slot other than -1) or an edge modifier. Without one of these it stays in force.
bool input_condition_overrides(const Symbol& s) {
  if (!has_clock(s) && !has_reset(s)) return false;
  const bool debounce = s.debounce != 0;
  const bool delay = s.value_slot != -1;
  if (debounce || delay) return true;
  return (s.modifiers & (kModREdge | kModFEdge)) != 0;
}

void check_input_conditions() {
  const SymbolTable& t = g_sym.program;
  for (int i = t.first_user; i < t.count; ++i) {
    Symbol& s = rec(i);
    if (s.cls != kClsInput || !input_condition_overrides(s)) continue;
    report_named(kW131, s.name, s.decl_line);
    // Links and texts are cleared together, because has_clock and has_reset test the link while
    // check_clock_sources looks up the text.
    s.clock_link = 0;
    s.clock_text[0] = '\0';
    s.reset_link = 0;
    s.reset_text[0] = '\0';
  }
}

// ---- step 10: retentive memory ----------------------------------------------------------------

int retain_capacity(int model) {
  if (is_kq3_group(model)) return kRetainBitsKq3;
  if (is_kq7_group(model)) return kRetainBitsKq7;
  // With a capacity of 0, the first RETAIN variable already fails the capacity test in
  // build_retain_table and gives E821.
  return 0;
}

// Goes through the whole table before answering, so each offending variable gets its own E822.
bool check_retain_clocks() {
  const SymbolTable& t = g_sym.program;
  bool unclocked = false;
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = rec(i);
    if ((s.modifiers & kModRetain) == 0 || s.cls != kClsIntern || has_clock(s)) continue;
    report_named(kE822, s.name, s.decl_line);
    unclocked = true;
  }
  return unclocked;
}

void build_retain_table(int model) {
  RetainTable& r = g_post.retain;
  r.count = 0;
  // Stays -1 on both early returns, which tells a table that was not built from a valid one
  // without entries, whose total is 0.
  r.total_bits = -1;
  if (check_retain_clocks()) return;
  const SymbolTable& t = g_sym.program;
  const int capacity = retain_capacity(model);
  int bits = 0;
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = rec(i);
    if ((s.modifiers & kModRetain) == 0) continue;
    if (r.count >= capacity || r.count >= kRetainEntryMax || bits + s.width > capacity) {
      report_code(kE821, 0);
      r.count = 0;
      return;
    }
    // Variables are packed without gaps in table order: widths 1, 8 and 1 get offsets 0, 1 and 9,
    // and the total becomes 10. Changing the order of the table therefore moves the offsets.
    r.entries[r.count++] = {i, bits, s.width, s.initial_value};
    bits += s.width;
  }
  r.total_bits = bits;
}

// ---- steps 12, 13: network widths and serial defaults -----------------------------------------

bool is_eight_bit_type(int type) {
  return type == kTypeByte || type == kTypeSint || type == kTypeUsint;
}

void check_profinet_widths(int model) {
  if (!is_kq3_group(model) || g_comm.network != kNetProfinet) return;
  const SymbolTable& t = g_sym.program;
  for (int i = t.first_user; i < t.count; ++i) {
    const Symbol& s = rec(i);
    if ((s.cls == kClsExternal || s.cls == kClsGlobal) && !is_eight_bit_type(type_code(s)))
      report_named(kS101, s.name, s.decl_line);
  }
}

void apply_serial_defaults() {
  // A zero bitrate or format means not configured. Each is filled in and warned about separately,
  // so a value that was set is kept.
  if (g_comm.network != kNetModRtuSlave && g_comm.network != kNetModRtuMaster) return;
  if (g_comm.bitrate == 0) {
    g_comm.bitrate = kDefaultBitrate;
    report_code_no_line(kW825);
  }
  if (g_comm.format == 0) {
    g_comm.format = kDefaultFormat;
    report_code_no_line(kW826);
  }
}

// The format must take exactly one int. Text beyond 63 characters is cut off.
void log_number(const char* format, int value) {
  char line[64];
  std::snprintf(line, sizeof line, format, value);
  log_step(line);
}

}  // namespace

int run_post_check() {
  // Must come first: order, component and stamp marks left from an earlier run would make the loop
  // search skip variables.
  postcheck_reset();
  log_phase("Post-checking the code");
  const SymbolTable& t = g_sym.program;
  const int model = g_run.effective_model;
  log_number("Total Number of identifier: %d", t.count - t.first_user);
  // The result is kept rather than returned at once, so the later checks still run and one compile
  // reports as many problems as possible.
  const bool incomplete = check_incomplete_variables();
  check_loops();
  const bool alias_conflict = check_alias_use();
  check_constants();
  report_unlisted_body_calls();
  report_unused_functions();
  check_timers_and_counters();
  // Must run before check_input_conditions, which clears the clock of overridden inputs; in the
  // other order their W141 would be lost.
  check_clock_sources();
  check_input_conditions();
  fill_pin_names(t, model);
  build_retain_table(model);
  check_instance_parameters();
  check_profinet_widths(model);
  apply_serial_defaults();
  // Only these two checks decide the result. Errors from the others, such as E076, E821 or E822,
  // are left to the message reporting.
  const int result = incomplete || alias_conflict ? kRefused : 0;
  log_number("Post-Checking Return Value: %d", result);
  return result;
}

// The reference points into the module's state, so the next post-check or reset changes what it
// shows.
const RetainTable& retain_table() { return g_post.retain; }

// The stack, the frames and the low values are written before the search reads them, and count
// bounds the retain entries, so old contents there do no harm. The stamp starts at -1 because no
// variable has that index.
void postcheck_reset() {
  PostCheckState& p = g_post;
  for (int i = 0; i < kSymbolCapacity; ++i) {
    p.order[i] = -1;
    p.low[i] = 0;
    p.component[i] = -1;
    p.on_stack[i] = false;
    p.seen_stamp[i] = -1;
    p.loop_hits[i] = 0;
    p.missing_reported[i] = false;
  }
  p.retain.count = 0;
  p.retain.total_bits = -1;
}

}  // namespace lumo
