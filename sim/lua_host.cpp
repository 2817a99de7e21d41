// Every Lua C-API call of the simulator. Shaped like Lua's standalone interpreter: create the
// state, open only the libraries the run-time library needs, load each chunk, call it under a
// protected call with a message handler, and turn a Lua error into the simulator's own message.
#include "lua_host.h"

#include <chrono>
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
// Lua instructions between two looks at the clock.
constexpr int kHookCount = 100000;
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

// Once the deadline has passed the hook fires on every instruction, so that a program catching
// the error with pcall cannot go on.
void deadline_hook(lua_State* L, lua_Debug*) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  auto* s = static_cast<LuaHost::State*>(ud);
  if (Clock::now() < s->deadline) return;
  lua_sethook(L, deadline_hook, LUA_MASKCOUNT, 1);
  luaL_where(L, 0);
  lua_pushfstring(L, "the run takes longer than %d s (--max-seconds) and is stopped",
                  s->max_seconds);
  lua_concat(L, 2);
  lua_error(L);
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

int open_runtime(lua_State* L) {
  luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
  luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
  luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
  luaL_requiref(L, LUA_DBLIBNAME, luaopen_debug, 1);
  lua_pop(L, 4);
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
  if (s_->L != nullptr) lua_close(s_->L);
}

bool LuaHost::open(std::string& error) {
  lua_State* L = lua_newstate(limited_alloc, s_.get());
  if (L == nullptr) {
    error = "not enough memory";
    return false;
  }
  s_->L = L;
  lua_sethook(L, deadline_hook, LUA_MASKCOUNT, kHookCount);
  lua_pushcfunction(L, open_runtime);
  if (lua_pcall(L, 0, 1, 0) != LUA_OK) {
    error = "LumoSim run-time library: " + pop_message(L);
    return false;
  }
  lua_getfield(L, -1, "message");
  s_->handler = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_getfield(L, -1, "env");
  s_->env = luaL_ref(L, LUA_REGISTRYINDEX);
  s_->runtime = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_createtable(L, 256, 0);
  s_->changes = luaL_ref(L, LUA_REGISTRYINDEX);
  return true;
}

bool LuaHost::load(const Script& script, std::string& error) {
  lua_State* L = s_->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_->runtime);
  lua_getfield(L, -1, "prepare");
  lua_remove(L, -2);
  lua_pushlstring(L, script.text.data(), script.text.size());
  lua_pushstring(L, ("@" + script.path).c_str());
  if (!protected_call(*s_, 2, 0, error)) return false;
  if (load_stage(L, script) != LUA_OK) {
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
  return call_runtime(*s_, "start", error);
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
}

}  // namespace sim
