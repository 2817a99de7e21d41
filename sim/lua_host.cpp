// Every Lua C-API call of the simulator. Shaped like Lua's standalone interpreter: create the
// state, open only the libraries the run-time library needs, load each chunk, call it under a
// protected call with a message handler, and turn a Lua error into the simulator's own message.
#include "lua_host.h"

#include <signal.h>
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace sim {

extern const char kRuntimeSource[];
extern const unsigned long kRuntimeSize;

namespace {

using Clock = std::chrono::steady_clock;

// Memory a run may take before allocations fail with "not enough memory".
constexpr std::size_t kMemoryLimit = 512u * 1024u * 1024u;
constexpr std::int64_t kNsPerSecond = 1000000000;

}  // namespace

struct LuaHost::State {
  lua_State* L = nullptr;
  std::size_t used = 0;
  int max_seconds = 0;
  Clock::time_point deadline;
  int runtime = LUA_NOREF;  // the table the run-time library returned
  int env = LUA_NOREF;      // the sandbox's global table
  int handler = LUA_NOREF;  // the message handler
  int changes = LUA_NOREF;  // scratch table for take_changes
  int names = LUA_NOREF;    // signal index -> name
  int vals = LUA_NOREF;     // signal name -> value
  // Signals changed through the host's assignment path since the last take_changes.
  std::vector<int> changed;
  std::vector<unsigned char> dirty;
  // The run-time library's functions reporting the changes of the signals whose value lives in
  // the global table itself (those the stimulus assigns, and the others), and the table they
  // fill; whether the second may be skipped after a step without any change, and whether the
  // step before had none.
  int input_changes = LUA_NOREF;
  int other_changes = LUA_NOREF;
  int direct_out = LUA_NOREF;
  bool may_skip = false;
  bool quiet_before = false;
  // The slots of the values simulate() assigns, when the run-time library keeps them: the
  // list of slot tables, and each slot with its signal's index (from 1), its kind and the value
  // the trace last took from it. After the first step they stand for the look at the other
  // signals.
  int slots = LUA_NOREF;
  int unpack = LUA_NOREF;  // table.unpack
  int slots_per_table = 0;
  struct Slot {
    lua_Integer slot;
    int index;
    bool bit;  // the value is a Boolean, else an integer
    std::int64_t value;
  };
  std::vector<Slot> slot_list;
  bool first_take = true;
  struct sigaction previous_alarm {};
};

namespace {

void* limited_alloc(void* ud, void* ptr, std::size_t old_size, std::size_t new_size) {
  auto* s = static_cast<LuaHost::State*>(ud);
  const std::size_t old_block = ptr != nullptr ? old_size : 0;
  if (new_size == 0) {
    s->used -= old_block;
    std::free(ptr);
    return nullptr;
  }
  if (new_size > old_block && s->used - old_block + new_size > kMemoryLimit) return nullptr;
  void* p = std::realloc(ptr, new_size);
  if (p != nullptr) s->used = s->used - old_block + new_size;
  return p;
}

// The run has no hook until its deadline: with any hook set, Lua looks at it before every
// instruction, which would cost much of each step. A timer signal at the deadline sets the hook
// (as Lua's own interpreter stops a script on an interrupt); from then on it fires on every
// instruction, so that a program catching the error with pcall cannot go on.
void deadline_hook(lua_State* L, lua_Debug*) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  auto* s = static_cast<LuaHost::State*>(ud);
  lua_sethook(L, deadline_hook, LUA_MASKCOUNT, 1);
  if (Clock::now() < s->deadline) return;
  luaL_where(L, 0);
  lua_pushfstring(L, "the run takes longer than %d s (--max-seconds) and is stopped",
                  s->max_seconds);
  lua_concat(L, 2);
  lua_error(L);
}

// The state whose run the timer signal stops; one run at a time in a process.
std::atomic<lua_State*> g_timed_state{nullptr};
static_assert(std::atomic<lua_State*>::is_always_lock_free);

extern "C" void on_deadline_signal(int) {
  lua_State* L = g_timed_state.load();
  if (L != nullptr) {
    lua_sethook(L, deadline_hook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKLINE | LUA_MASKCOUNT, 1);
  }
}

constexpr std::int64_t kMicrosecondsPerSecond = 1000000;

// Sends SIGALRM after `left` (at once when the deadline has passed already).
void arm_deadline(std::chrono::microseconds left) {
  itimerval timer{};
  const std::int64_t us = std::max<std::int64_t>(left.count(), 1);
  timer.it_value.tv_sec = static_cast<time_t>(us / kMicrosecondsPerSecond);
  timer.it_value.tv_usec = static_cast<suseconds_t>(us % kMicrosecondsPerSecond);
  setitimer(ITIMER_REAL, &timer, nullptr);
}

void cancel_deadline() {
  itimerval timer{};
  setitimer(ITIMER_REAL, &timer, nullptr);
}

std::string pop_message(lua_State* L) {
  const char* m = lua_tostring(L, -1);
  std::string text = m != nullptr ? m : "error object is not a string";
  lua_pop(L, 1);
  return text;
}

// Calls the function below its `nargs` arguments with the run-time library's message handler.
bool protected_call(LuaHost::State& s, int nargs, int nresults, std::string& error) {
  lua_State* L = s.L;
  const int base = lua_gettop(L) - nargs;
  lua_rawgeti(L, LUA_REGISTRYINDEX, s.handler);
  lua_insert(L, base);
  const int status = lua_pcall(L, nargs, nresults, base);
  lua_remove(L, base);
  if (status == LUA_OK) return true;
  error = status == LUA_ERRMEM ? std::string("not enough memory") : pop_message(L);
  return false;
}

// ---- The assignment path and value constructors of plain signals, in C for speed. The
// run-time library tells which signals are plain (its `fast` table: index << 12 | width << 4 |
// type code); registers, debounced inputs, timers, counters and alias groups take its Lua path.

enum TypeCode { kBit = 1, kInt, kSint, kUint, kUsint, kDint, kBitVector };
constexpr int kIndexShift = 12;
constexpr int kWidthShift = 4;
constexpr lua_Integer kWidthMask = 127;
constexpr lua_Integer kTypeMask = 15;
constexpr int kFullWidth = 64;

LuaHost::State& state_of(lua_State* L) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  return *static_cast<LuaHost::State*>(ud);
}

// The integer of a value: integers as they are, floats cut toward zero, Booleans 0 or 1.
lua_Integer integer_of(lua_State* L, int idx) {
  int exact = 0;
  const lua_Integer i = lua_tointegerx(L, idx, &exact);
  if (exact != 0 && lua_type(L, idx) == LUA_TNUMBER) return i;
  switch (lua_type(L, idx)) {
    case LUA_TNUMBER: {
      if (lua_isinteger(L, idx)) return lua_tointeger(L, idx);
      const lua_Number n = lua_tonumber(L, idx);
      if (!std::isfinite(n)) luaL_error(L, "division by zero");
      const lua_Number cut = std::trunc(n);
      lua_Integer i = 0;
      if (!lua_numbertointeger(cut, &i)) luaL_error(L, "value %f is out of range", n);
      return i;
    }
    case LUA_TBOOLEAN:
      return lua_toboolean(L, idx) ? 1 : 0;
    case LUA_TTABLE:
      if (lua_getfield(L, idx, "kind") == LUA_TSTRING) {
        luaL_error(L, "a %s is not a value", lua_tostring(L, -1));
      }
      lua_pop(L, 1);
      break;
    default:
      break;
  }
  return luaL_error(L, "%s value where a number or bit is expected", luaL_typename(L, idx));
}

// Pushes the value at `idx` reduced to a type and width.
void push_reduced(lua_State* L, lua_Integer type, lua_Integer width, int idx) {
  if (type == kBit) {
    if (lua_isboolean(L, idx)) {
      lua_pushvalue(L, idx);
    } else {
      lua_pushboolean(L, (integer_of(L, idx) & 1) != 0);
    }
    return;
  }
  const auto u = static_cast<std::uint64_t>(integer_of(L, idx));
  lua_Integer v = 0;
  switch (type) {
    case kInt: v = static_cast<std::int16_t>(u); break;
    case kSint: v = static_cast<std::int8_t>(u); break;
    case kUint: v = static_cast<std::uint16_t>(u); break;
    case kUsint: v = static_cast<std::uint8_t>(u); break;
    case kDint: v = static_cast<std::int32_t>(u); break;
    default:
      v = static_cast<lua_Integer>(width >= kFullWidth ? u : u & ((std::uint64_t{1} << width) - 1));
      break;
  }
  lua_pushinteger(L, v);
}

// bit( v ), int( v ), ... : one function per type, with the common case of an integer argument
// (or a Boolean for bit) first.
template <TypeCode kType>
int construct(lua_State* L) {
  if constexpr (kType == kBit) {
    if (lua_isboolean(L, 1)) {
      lua_settop(L, 1);
      return 1;
    }
  } else if constexpr (kType != kBitVector) {
    int exact = 0;
    const lua_Integer i = lua_tointegerx(L, 1, &exact);
    if (exact != 0 && lua_isinteger(L, 1)) {
      const auto u = static_cast<std::uint64_t>(i);
      lua_Integer v = 0;
      switch (kType) {
        case kInt: v = static_cast<std::int16_t>(u); break;
        case kSint: v = static_cast<std::int8_t>(u); break;
        case kUint: v = static_cast<std::uint16_t>(u); break;
        case kUsint: v = static_cast<std::uint8_t>(u); break;
        default: v = static_cast<std::int32_t>(u); break;
      }
      lua_pushinteger(L, v);
      return 1;
    }
  }
  lua_Integer width = kFullWidth;
  if (kType == kBitVector && !lua_isnoneornil(L, 2)) width = integer_of(L, 2);
  push_reduced(L, kType, width, 1);
  return 1;
}

// The operand of & | ~ beside a one-bit value: Booleans are 0 and 1, numbers must be integers
// (as for Lua's own operators).
lua_Integer bitwise_operand(lua_State* L, int idx) {
  if (lua_isboolean(L, idx)) return lua_toboolean(L, idx) ? 1 : 0;
  int exact = 0;
  const lua_Integer i = lua_tointegerx(L, idx, &exact);
  if (lua_type(L, idx) != LUA_TNUMBER) {
    return luaL_error(L, "attempt to perform bitwise operation on a %s value",
                      luaL_typename(L, idx));
  }
  if (exact == 0) return luaL_error(L, "number has no integer representation");
  return i;
}

enum class BitOp { kAnd, kOr, kXor };

// __band, __bor, __bxor of one-bit values (Booleans): two of them give a one-bit value, a
// Boolean mixed with a number works on 0 and 1.
template <BitOp kOp>
int bitwise(lua_State* L) {
  if (lua_isboolean(L, 1) && lua_isboolean(L, 2)) {
    const bool a = lua_toboolean(L, 1) != 0;
    const bool b = lua_toboolean(L, 2) != 0;
    lua_pushboolean(L, kOp == BitOp::kAnd ? (a && b) : kOp == BitOp::kOr ? (a || b) : (a != b));
    return 1;
  }
  const lua_Integer a = bitwise_operand(L, 1);
  const lua_Integer b = bitwise_operand(L, 2);
  lua_pushinteger(L, kOp == BitOp::kAnd ? (a & b) : kOp == BitOp::kOr ? (a | b) : (a ^ b));
  return 1;
}

// __bnot of a one-bit value: the other value.
int bitwise_not(lua_State* L) {
  lua_pushboolean(L, lua_toboolean(L, 1) == 0);
  return 1;
}

void mark_changed(LuaHost::State& s, lua_Integer index) {
  const auto i = static_cast<std::size_t>(index);
  if (i >= s.dirty.size()) s.dirty.resize(i + 1, 0);
  if (s.dirty[i] != 0) return;
  s.dirty[i] = 1;
  s.changed.push_back(static_cast<int>(i));
}

// __newindex of the program's global table (t, k, v); upvalues: fast, vals, assign.
int assign_global(lua_State* L) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNUMBER) {
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(3)) == LUA_TFUNCTION) {
      lua_pushvalue(L, 3);
      lua_call(L, 1, 0);
      return 0;
    }
    lua_pop(L, 1);
    lua_rawset(L, 1);
    return 0;
  }
  const lua_Integer code = lua_tointeger(L, -1);
  lua_pop(L, 1);
  push_reduced(L, code & kTypeMask, (code >> kWidthShift) & kWidthMask, 3);
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(2));
  if (lua_rawequal(L, -1, -2)) return 0;
  lua_pop(L, 1);
  lua_pushvalue(L, 2);
  lua_insert(L, -2);
  lua_rawset(L, lua_upvalueindex(2));
  mark_changed(state_of(L), code >> kIndexShift);
  return 0;
}

// A signal's value for the trace: Booleans as 0 or 1.
std::int64_t value_of(lua_State* L, int idx) {
  if (lua_isboolean(L, idx)) return lua_toboolean(L, idx) ? 1 : 0;
  return static_cast<std::int64_t>(lua_tointeger(L, idx));
}

// __div( a, b ) and __mod( a, b ): the PLC's integer division (cut toward zero) and remainder
// (with the dividend's sign).
template <bool kRemainder>
int integer_divide(lua_State* L) {
  constexpr bool remainder = kRemainder;
  const lua_Integer a = integer_of(L, 1);
  const lua_Integer b = integer_of(L, 2);
  if (b == 0) return luaL_error(L, "division by zero");
  if (b == -1) {  // the one quotient that can overflow
    lua_pushinteger(L, remainder ? 0 : static_cast<lua_Integer>(0u - static_cast<std::uint64_t>(a)));
    return 1;
  }
  lua_pushinteger(L, remainder ? a % b : a / b);
  return 1;
}

struct NamedFunction {
  const char* name;
  lua_CFunction function;
};
constexpr NamedFunction kConstructors[] = {
    {"bit", construct<kBit>},     {"int", construct<kInt>},     {"sint", construct<kSint>},
    {"uint", construct<kUint>},   {"usint", construct<kUsint>}, {"dint", construct<kDint>},
    {"bit_array", construct<kBitVector>}};
constexpr NamedFunction kBitOperators[] = {{"__band", bitwise<BitOp::kAnd>},
                                           {"__bor", bitwise<BitOp::kOr>},
                                           {"__bxor", bitwise<BitOp::kXor>},
                                           {"__bnot", bitwise_not}};
constexpr NamedFunction kIntegerOperators[] = {{"__div", integer_divide<false>},
                                               {"__mod", integer_divide<true>}};

// Installs the C assignment path and constructors into the sandbox (runtime table on top).
void install_fast_path(lua_State* L) {
  lua_getfield(L, -1, "env");
  lua_getmetatable(L, -1);
  lua_getfield(L, -3, "fast");
  lua_getfield(L, -4, "vals");
  lua_getfield(L, -5, "assign");
  lua_pushcclosure(L, assign_global, 3);
  lua_setfield(L, -2, "__newindex");
  lua_pop(L, 1);
  for (const NamedFunction& c : kConstructors) {
    lua_pushstring(L, c.name);
    lua_pushcfunction(L, c.function);
    lua_rawset(L, -3);
  }
  for (const NamedFunction& f : kIntegerOperators) {
    lua_pushstring(L, f.name);
    lua_pushcfunction(L, f.function);
    lua_rawset(L, -3);
  }
  lua_pop(L, 1);
  lua_pushboolean(L, 1);
  lua_getmetatable(L, -1);
  for (const NamedFunction& op : kBitOperators) {
    lua_pushcfunction(L, op.function);
    lua_setfield(L, -2, op.name);
  }
  lua_pop(L, 2);
}

int open_runtime(lua_State* L) {
  luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
  luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
  luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
  luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
  luaL_requiref(L, LUA_DBLIBNAME, luaopen_debug, 1);
  lua_pop(L, 5);
  if (luaL_loadbufferx(L, kRuntimeSource, kRuntimeSize, "=LumoSim runtime", "t") != LUA_OK) {
    return lua_error(L);
  }
  lua_call(L, 0, 1);
  // The host's own table no longer needs the debug library: the run-time library keeps it.
  lua_pushnil(L);
  lua_setglobal(L, LUA_DBLIBNAME);
  return 1;
}

int load_stage(lua_State* L, const Script& s) {
  const std::string chunkname = "@" + s.path;
  return luaL_loadbufferx(L, s.text.data(), s.text.size(), chunkname.c_str(), "t");
}

}  // namespace

LuaHost::LuaHost(int max_seconds) : s_(std::make_unique<State>()) {
  s_->max_seconds = max_seconds;
  s_->deadline = Clock::now() + std::chrono::seconds(max_seconds);
}

LuaHost::~LuaHost() {
  if (s_->L == nullptr) return;
  if (g_timed_state.load() == s_->L) {
    cancel_deadline();
    g_timed_state.store(nullptr);
    sigaction(SIGALRM, &s_->previous_alarm, nullptr);
  }
  lua_close(s_->L);
}

bool LuaHost::open(std::string& error) {
  lua_State* L = lua_newstate(limited_alloc, s_.get());
  if (L == nullptr) {
    error = "not enough memory";
    return false;
  }
  s_->L = L;
  struct sigaction action {};
  action.sa_handler = on_deadline_signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, &s_->previous_alarm);
  g_timed_state.store(L);
  arm_deadline(std::chrono::duration_cast<std::chrono::microseconds>(s_->deadline - Clock::now()));
  lua_pushcfunction(L, open_runtime);
  if (lua_pcall(L, 0, 1, 0) != LUA_OK) {
    error = "LumoSim run-time library: " + pop_message(L);
    return false;
  }
  install_fast_path(L);
  lua_getfield(L, -1, "names");
  s_->names = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_getfield(L, -1, "vals");
  s_->vals = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_getfield(L, -1, "message");
  s_->handler = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_getfield(L, -1, "env");
  s_->env = luaL_ref(L, LUA_REGISTRYINDEX);
  s_->runtime = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_createtable(L, 256, 0);
  s_->changes = luaL_ref(L, LUA_REGISTRYINDEX);
  return true;
}

void LuaHost::keep_trace() {
  lua_State* L = s_->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_->runtime);
  lua_pushboolean(L, 1);
  lua_setfield(L, -2, "record_writes");
  lua_pop(L, 1);
}

bool LuaHost::load(const Script& script, bool program, std::string& error) {
  lua_State* L = s_->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_->runtime);
  lua_getfield(L, -1, "prepare");
  lua_remove(L, -2);
  lua_pushlstring(L, script.text.data(), script.text.size());
  lua_pushstring(L, ("@" + script.path).c_str());
  lua_pushboolean(L, program ? 1 : 0);
  if (!protected_call(*s_, 3, 1, error)) return false;
  Script prepared{script.path, std::string()};
  std::size_t size = 0;
  const char* text = lua_tolstring(L, -1, &size);
  prepared.text.assign(text != nullptr ? text : "", text != nullptr ? size : 0);
  lua_pop(L, 1);
  if (load_stage(L, prepared) != LUA_OK) {
    error = pop_message(L);
    return false;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_->env);
  if (lua_setupvalue(L, -2, 1) == nullptr) lua_pop(L, 1);
  return protected_call(*s_, 0, 0, error);
}

bool LuaHost::check_syntax(const Script& script, std::string& error) {
  lua_State* L = luaL_newstate();
  if (L == nullptr) {
    error = "not enough memory";
    return false;
  }
  const bool ok = load_stage(L, script) == LUA_OK;
  if (!ok) error = pop_message(L);
  lua_close(L);
  return ok;
}

bool LuaHost::defines(const char* function) const {
  lua_State* L = s_->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_->env);
  lua_pushstring(L, function);
  lua_rawget(L, -2);
  const bool found = lua_isfunction(L, -1);
  lua_pop(L, 2);
  return found;
}

namespace {

bool call_runtime(LuaHost::State& s, const char* name, std::string& error) {
  lua_rawgeti(s.L, LUA_REGISTRYINDEX, s.runtime);
  lua_getfield(s.L, -1, name);
  lua_remove(s.L, -2);
  return protected_call(s, 0, 0, error);
}

void push_global(LuaHost::State& s, const char* name) {
  lua_rawgeti(s.L, LUA_REGISTRYINDEX, s.env);
  lua_getfield(s.L, -1, name);
  lua_remove(s.L, -2);
}

}  // namespace

bool LuaHost::init(std::int64_t delta_ns, std::int64_t time_ns, std::string& error) {
  lua_State* L = s_->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_->runtime);
  lua_getfield(L, -1, "begin");
  lua_remove(L, -2);
  lua_pushinteger(L, delta_ns);
  if (!protected_call(*s_, 1, 0, error)) return false;
  push_global(*s_, "init");
  lua_pushnumber(L, static_cast<double>(delta_ns) / kNsPerSecond);
  lua_pushnumber(L, static_cast<double>(time_ns) / kNsPerSecond);
  if (!protected_call(*s_, 2, 0, error)) return false;
  if (!call_runtime(*s_, "start", error)) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_->runtime);
  lua_getfield(L, -1, "direct_changes");
  lua_remove(L, -2);
  lua_newtable(L);
  lua_pushvalue(L, -1);
  s_->direct_out = luaL_ref(L, LUA_REGISTRYINDEX);
  if (!protected_call(*s_, 1, 6, error)) return false;
  if (lua_istable(L, -1)) {
    const lua_Integer n = luaL_len(L, -1);
    for (lua_Integer i = 1; i + 2 <= n; i += 3) {
      lua_rawgeti(L, -1, i);
      lua_rawgeti(L, -2, i + 1);
      lua_rawgeti(L, -3, i + 2);
      s_->slot_list.push_back({lua_tointeger(L, -3), static_cast<int>(lua_tointeger(L, -2)),
                               lua_tointeger(L, -1) != 0, 0});
      lua_pop(L, 3);
    }
    s_->slots_per_table = static_cast<int>(lua_tointeger(L, -2));
    lua_pop(L, 2);
    s_->slots = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_getglobal(L, LUA_TABLIBNAME);
    lua_getfield(L, -1, "unpack");
    s_->unpack = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
  } else {
    lua_pop(L, 3);
  }
  s_->may_skip = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  s_->other_changes = luaL_ref(L, LUA_REGISTRYINDEX);
  s_->input_changes = luaL_ref(L, LUA_REGISTRYINDEX);
  return true;
}

bool LuaHost::step(std::int64_t time_ns, bool stimulate, std::string& error) {
  lua_State* L = s_->L;
  if (stimulate) {
    push_global(*s_, "stimulate");
    lua_pushinteger(L, time_ns);
    if (!protected_call(*s_, 1, 0, error)) return false;
  }
  push_global(*s_, "simulate");
  return protected_call(*s_, 0, 0, error);
}

bool LuaHost::commit(std::string& error) { return call_runtime(*s_, "commit", error); }

std::vector<SignalInfo> LuaHost::signals() {
  lua_State* L = s_->L;
  std::vector<SignalInfo> out;
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_->runtime);
  lua_getfield(L, -1, "signal_list");
  lua_remove(L, -2);
  std::string error;
  if (!protected_call(*s_, 0, 1, error)) return out;
  const lua_Integer n = luaL_len(L, -1);
  for (lua_Integer i = 1; i <= n; ++i) {
    lua_rawgeti(L, -1, i);
    lua_getfield(L, -1, "name");
    lua_getfield(L, -2, "width");
    const char* name = lua_tostring(L, -2);
    out.push_back({name != nullptr ? name : "", static_cast<int>(lua_tointeger(L, -1))});
    lua_pop(L, 3);
  }
  lua_pop(L, 1);
  return out;
}

void LuaHost::take_changes(std::vector<Change>& out) {
  const std::size_t start = out.size();
  lua_State* L = s_->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_->runtime);
  lua_getfield(L, -1, "take_changes");
  lua_remove(L, -2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_->changes);
  lua_pushvalue(L, -1);
  lua_insert(L, -3);  // changes, take_changes, changes
  std::string error;
  if (!protected_call(*s_, 1, 1, error)) {
    lua_pop(L, 1);
    return;
  }
  const lua_Integer n = lua_tointeger(L, -1);
  lua_pop(L, 1);
  for (lua_Integer i = 1; i <= n; ++i) {
    lua_rawgeti(L, -1, 2 * i - 1);
    lua_rawgeti(L, -2, 2 * i);
    out.push_back({static_cast<int>(lua_tointeger(L, -2)) - 1,
                   static_cast<std::int64_t>(lua_tointeger(L, -1))});
    lua_pop(L, 2);
  }
  lua_pop(L, 1);
  take_fast_changes(out);
  // When nothing changed in the step before and nothing has changed since (no signal of the
  // assignment path, register, timer, counter, debounced input or stimulus), simulate() has
  // computed the same values again, and the look at the other signals is skipped.
  take_direct_changes(s_->input_changes, out);
  const bool quiet = out.size() == start;
  const bool skip = s_->may_skip && s_->quiet_before && quiet;
  if (s_->slots == LUA_NOREF) {
    if (!skip) take_direct_changes(s_->other_changes, out);
  } else if (s_->first_take) {
    take_direct_changes(s_->other_changes, out);
    take_slot_changes(nullptr);
  } else if (!skip) {
    // After the first step, the slots hold every change of the other signals.
    take_slot_changes(&out);
  }
  s_->first_take = false;
  s_->quiet_before = out.size() == start;
}

void LuaHost::take_fast_changes(std::vector<Change>& out) {
  lua_State* L = s_->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_->names);
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_->vals);
  for (int index : s_->changed) {
    s_->dirty[static_cast<std::size_t>(index)] = 0;
    lua_rawgeti(L, -2, index);
    lua_rawget(L, -2);
    const std::int64_t v = value_of(L, -1);
    out.push_back({index - 1, v});
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  s_->changed.clear();
  lua_pop(L, 1);
}

// Appends the slots whose value differs from the one taken before (to `out` unless it is null).
// The values of all slot tables are read onto the stack at once, slot k at base + k.
void LuaHost::take_slot_changes(std::vector<Change>* out) {
  lua_State* L = s_->L;
  const int base = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_->slots);
  const int tables = static_cast<int>(lua_rawlen(L, -1));
  const int per_table = s_->slots_per_table;
  lua_pop(L, 1);
  if (!lua_checkstack(L, tables * per_table + 4)) return;
  for (int j = 1; j <= tables; ++j) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, s_->unpack);
    lua_rawgeti(L, LUA_REGISTRYINDEX, s_->slots);
    lua_rawgeti(L, -1, j);
    lua_remove(L, -2);
    lua_pushinteger(L, 1);
    lua_pushinteger(L, per_table);
    if (lua_pcall(L, 3, per_table, 0) != LUA_OK) {
      lua_settop(L, base);
      return;
    }
  }
  for (State::Slot& slot : s_->slot_list) {
    const int at = base + static_cast<int>(slot.slot);
    const std::int64_t v =
        slot.bit ? lua_toboolean(L, at) : static_cast<std::int64_t>(lua_tointeger(L, at));
    if (v == slot.value && out != nullptr) continue;
    slot.value = v;
    if (out != nullptr) out->push_back({slot.index - 1, v});
  }
  lua_settop(L, base);
}

// Appends the changes one of the run-time library's look functions reports (its entries are
// described in runtime.lua).
void LuaHost::take_direct_changes(int look, std::vector<Change>& out) {
  lua_State* L = s_->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, look);
  std::string error;
  if (!protected_call(*s_, 0, 1, error)) return;
  const lua_Integer n = lua_tointeger(L, -1);
  lua_pop(L, 1);
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_->direct_out);
  for (lua_Integer i = 1; i <= n; ++i) {
    lua_rawgeti(L, -1, i);
    const lua_Integer entry = lua_tointeger(L, -1);
    lua_pop(L, 1);
    if (entry >= 0) {  // a Boolean: 2 * index + value
      out.push_back({static_cast<int>(entry >> 1) - 1, entry & 1});
      continue;
    }
    lua_rawgeti(L, -1, ++i);  // any other value: -index, value
    out.push_back({static_cast<int>(-entry) - 1, value_of(L, -1)});
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

}  // namespace sim
