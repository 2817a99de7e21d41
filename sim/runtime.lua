-- LumoSim run-time library: the signals, value constructors, timers, counters and alias groups
-- that the generated simulation code calls. It runs once in the host's own global table (with
-- the debug library, which it keeps to itself) and returns the table the host drives:
--
--   env            the global table of the program and its stimulus (the sandbox)
--   prepare(text, chunkname)  reads a chunk before it is loaded and returns the text to load
--   begin(delta)   the step in nanoseconds; `start()` ends init, `commit()` ends one step
--   take_changes(out)  fills out with index/value pairs of the signals changed since the last
--                  call and returns their number; `signal_list()` describes every signal
--   message(e)     the message handler: errors become "file:line: text" at the program's line
--   vals, assign, fast, names, direct   what the host's assignment path and trace need
--
-- Values: a one-bit value is a Lua Boolean (false is 0), every wider value a Lua integer.
-- Times are integers in nanoseconds.
--
-- Where a signal's value lives:
--   direct   a plain bit or number signal that the texts assign only through its own
--            constructor keeps its value in env itself (the host compares them each step);
--   fast     other plain signals live in `vals`; env's __newindex (the host's, in C) reduces
--            every value assigned to them to their type;
--   Lua      registers, debounced inputs, timers, counters and alias groups (and their members)
--            take the assignment functions in `assign` below.

local math_type, tointeger, floor, ceil, huge, math_mininteger = math.type, math.tointeger,
  math.floor, math.ceil, math.huge, math.mininteger
local getinfo, setmetatable_any = debug.getinfo, debug.setmetatable
local load, table_concat = load, table.concat
local rawget, rawset, type, pairs, ipairs, tostring, tonumber, error, select, setmetatable =
  rawget, rawset, type, pairs, ipairs, tostring, tonumber, error, select, setmetatable
local string_format, string_match, string_gmatch, string_sub, string_find, string_gsub =
  string.format, string.match, string.gmatch, string.sub, string.find, string.gsub

local NS, US, MS, SEC, MIN = 1, 1000, 1000000, 1000000000, 60000000000

local R = {}
local env = {}        -- the sandbox's global table; signals never live in it raw
local vals = {}       -- signal name -> the value the program reads
local sig = {}        -- signal name -> descriptor
local list = {}       -- descriptors in declaration order
local assign = {}     -- signal name -> function storing an assigned value
local fast = {}       -- plain signal name -> index << 12 | width << 4 | type code, for the host
local names = {}      -- index -> signal name
local direct = {}     -- indices of the signals whose value lives in env itself (see below)
local regs, timers, counters, debounced = {}, {}, {}, {}
local chg, nchg = {}, 0
local field_lines = {}   -- chunk name -> { line -> signal name }
local field_words = {}   -- signal name -> { field -> constant word on its line, or true }
local running = false
local now, delta = 0, 10

-- Errors raised here carry no position; the message handler adds the program's line.
local function fail(fmt, ...)
  error({ lumosim = string_format(fmt, ...) }, 0)
end

------------------------------------------------------------------------------------------------
-- Value conversion

local function to_integer(v)
  local t = math_type(v)
  if t == "integer" then return v end
  if t == "float" then
    if v ~= v or v == huge or v == -huge then fail("division by zero") end
    local i = tointeger(v < 0 and ceil(v) or floor(v))
    if i == nil then fail("value %s is out of range", tostring(v)) end
    return i
  end
  if v == true then return 1 elseif v == false then return 0 end
  if type(v) == "table" and v.kind then fail("a %s is not a value", v.kind) end
  fail("%s value where a number or bit is expected", type(v))
end

local function to_bit(v)
  if v == true or v == false then return v end
  return to_integer(v) & 1 == 1
end

local function wrap_signed(bits)
  local half, mask = 1 << (bits - 1), (1 << bits) - 1
  return function(v)
    if math_type(v) ~= "integer" then v = to_integer(v) end
    return ((v + half) & mask) - half
  end
end

local function wrap_unsigned(bits)
  if bits >= 64 then
    return function(v) if math_type(v) ~= "integer" then v = to_integer(v) end return v end
  end
  local mask = (1 << bits) - 1
  return function(v)
    if math_type(v) ~= "integer" then v = to_integer(v) end
    return v & mask
  end
end

local reduce_int, reduce_sint, reduce_dint = wrap_signed(16), wrap_signed(8), wrap_signed(32)
local reduce_uint, reduce_usint = wrap_unsigned(16), wrap_unsigned(8)

------------------------------------------------------------------------------------------------
-- Words and constructors

local words = {
  SYSTEM = "SYSTEM", INPUT = "INPUT", OUTPUT = "OUTPUT", INTERN = "INTERN",
  BIT = "BIT", BIT_VECTOR = "BIT_VECTOR", INT = "INT", SINT = "SINT", UINT = "UINT",
  USINT = "USINT", DINT = "DINT", TIMER = "TIMER", COUNTER = "COUNTER", BIT_ALIAS = "BIT_ALIAS",
  HIGH = "HIGH", LOW = "LOW",
  SINGLE_SHOT = "SINGLE_SHOT", SINGLE_SHOT_SE = "SINGLE_SHOT_SE", CONT = "CONT",
  CONT_SE = "CONT_SE",
}
local MODES = { SINGLE_SHOT = true, SINGLE_SHOT_SE = true, CONT = true, CONT_SE = true }

local reducers = {
  BIT = to_bit, INT = reduce_int, SINT = reduce_sint, UINT = reduce_uint, USINT = reduce_usint,
  DINT = reduce_dint,
}
-- Type codes shared with the host's assignment path.
local TYPE_CODES = { BIT = 1, INT = 2, SINT = 3, UINT = 4, USINT = 5, DINT = 6, BIT_VECTOR = 7 }
local widths = { BIT = 1, INT = 16, SINT = 8, UINT = 16, USINT = 8, DINT = 32, TIMER = 1,
  COUNTER = 1 }

local ctor = {}
ctor.bit = function(v) return to_bit(v) end
ctor.int = function(v) return reduce_int(v) end
ctor.sint = function(v) return reduce_sint(v) end
ctor.uint = function(v) return reduce_uint(v) end
ctor.usint = function(v) return reduce_usint(v) end
ctor.dint = function(v) return reduce_dint(v) end
ctor.bit_array = function(v, width)
  width = width or 64
  if math_type(v) ~= "integer" then v = to_integer(v) end
  if width >= 64 then return v end
  return v & ((1 << width) - 1)
end

local function duration(v, what)
  local d = to_integer(v)
  if d < 0 then fail("%s must not be negative", what) end
  return d
end

ctor.timer = function(t) return { kind = "timer", preset = duration(t, "a timer's time") } end
ctor.counter = function(n) return { kind = "counter", preset = to_integer(n) } end
ctor.bit_alias = function(members)
  if type(members) ~= "table" then fail("bit_alias takes a list of signal names") end
  return { kind = "alias", members = members }
end

ctor.set_simulation_delta = function() return MIN, SEC, MS, US, NS end
ctor.set_simulation_time = function() end

------------------------------------------------------------------------------------------------
-- Signals

local function mark(d)
  if not d.dirty then
    d.dirty = true
    nchg = nchg + 1
    chg[nchg] = d
  end
end

local regroup

local function store(d, v)
  if vals[d.name] ~= v then
    vals[d.name] = v
    mark(d)
    if d.groups then regroup(d) end
  end
end

local function zero_of(d)
  if d.kind == "int" or d.kind == "alias" then return 0 end
  return false
end

-- How an assigned value reaches a signal: at once, as a register's next value, or as the raw
-- level of a debounced input.
local function make_assign(d)
  local reduce, name = d.reduce, d.name
  if d.kind == "timer" or d.kind == "counter" or d.kind == "alias" then
    return function(v) d.configure(v) end
  end
  local plain = function(v)
    v = reduce(v)
    if vals[name] ~= v then
      vals[name] = v
      mark(d)
      if d.groups then regroup(d) end
    end
  end
  if d.register then
    return function(v)
      if running then d.next = reduce(v) else plain(v) end
    end
  end
  if d.debounce then
    return function(v)
      v = reduce(v)
      d.raw = v
      if not running then plain(v) end
    end
  end
  return plain
end

local function configure_timer(d, v)
  if type(v) ~= "table" or v.kind ~= d.kind then
    fail("%s is a %s and takes %s( ... )", d.name, d.kind, d.kind)
  end
  d.preset = v.preset
  d.pulse = d.pulse or v.preset
end

-- A direct signal that joins an alias group goes back to the assignment path, which keeps the
-- group's value.
local function make_slow(d)
  if not d.direct then return end
  d.direct = false
  vals[d.name] = rawget(env, d.name)
  rawset(env, d.name, nil)
  assign[d.name] = make_assign(d)
  fast[d.name] = nil
  local kept = 0
  for i = 1, #direct do
    if direct[i] ~= d.index then kept = kept + 1; direct[kept] = direct[i] end
  end
  for i = #direct, kept + 1, -1 do direct[i] = nil end
end

local function configure_alias(d, v)
  if type(v) == "table" and v.kind == "alias" then
    d.members = {}
    local n = #v.members
    for i, m in ipairs(v.members) do
      local md = sig[m]
      if md == nil then fail("alias %s: %s is no signal", d.name, tostring(m)) end
      make_slow(md)
      local pos = n - i
      d.members[#d.members + 1] = { d = md, pos = pos }
      md.groups = md.groups or {}
      md.groups[#md.groups + 1] = d
      fast[m] = nil
    end
    d.width = n
    regroup(d.members[1] and d.members[1].d or d)
    return
  end
  if d.members == nil then fail("alias %s has no members yet", d.name) end
  local bits = to_integer(v)
  for _, m in ipairs(d.members) do assign[m.d.name]((bits >> m.pos) & 1 == 1) end
end

regroup = function(member)
  for _, g in ipairs(member.groups or {}) do
    local v = 0
    for _, m in ipairs(g.members) do
      if to_bit(vals[m.d.name] or false) then
        v = v | (1 << m.pos)
      end
    end
    if vals[g.name] ~= v then vals[g.name] = v; mark(g) end
  end
end

-- Decided by the reading of the program's texts (program_text.lua).
local own_constructor, assigned_only_by

local function kind_of(typ)
  if typ == "TIMER" then return "timer" elseif typ == "COUNTER" then return "counter"
  elseif typ == "BIT_ALIAS" then return "alias" elseif typ == "BIT" then return "bit" end
  return "int"
end

ctor.signal = function(name, typ, a, b)
  if type(name) ~= "string" or not string_match(name, "^[%a_][%w_]*$") then
    fail("signal: %s is no name", tostring(name))
  end
  if sig[name] then fail("signal %s is declared twice", name) end
  if ctor[name] or words[name] or R.reserved[name] then fail("signal %s: the name is reserved", name) end
  local width, class = widths[typ], a
  if typ == "BIT_VECTOR" then
    width, class = to_integer(a), b
    if width < 1 or width > 64 then fail("signal %s: width %d is outside 1 to 64", name, width) end
  elseif typ == "BIT_ALIAS" then
    width = 0
  elseif width == nil then
    fail("signal %s: unknown type %s", name, tostring(typ))
  end
  local fields = field_words[name] or {}
  local d = { name = name, index = #list + 1, type = typ, kind = kind_of(typ), width = width,
    class = class or "INTERN", fields = fields }
  d.reduce = reducers[typ] or (typ == "BIT_VECTOR" and wrap_unsigned(width)) or to_bit
  if d.kind == "timer" or d.kind == "counter" then
    d.configure = function(v) configure_timer(d, v) end
    d.pol = fields.POL == "LOW" and "LOW" or "HIGH"
    d.mode = MODES[fields.MODE] and fields.MODE or "SINGLE_SHOT"
    d.system = class == "SYSTEM"
    d.system_pulse = d.system and fields.MODE ~= nil
    d.el, d.count = 0, 0
    if d.kind == "timer" then timers[#timers + 1] = d else counters[#counters + 1] = d end
  elseif d.kind == "alias" then
    d.configure = function(v) configure_alias(d, v) end
  else
    d.register = fields.CLK ~= nil
    d.debounce = fields.TDB ~= nil and d.kind == "bit"
    if d.register then regs[#regs + 1] = d end
    if d.debounce then debounced[#debounced + 1] = d; d.stable, d.tdb = 0, 0 end
  end
  list[#list + 1] = d
  sig[name] = d
  vals[name] = zero_of(d)
  assign[name] = make_assign(d)
  names[d.index] = name
  local plain = (d.kind == "bit" or d.kind == "int") and not d.register and not d.debounce
  local earlier = rawget(env, name)
  if plain and assigned_only_by(name, own_constructor(typ, width)) then
    d.direct = true
    direct[#direct + 1] = d.index
    vals[name], assign[name] = nil, nil
    rawset(env, name, earlier ~= nil and d.reduce(earlier) or zero_of(d))
    return
  end
  if plain then fast[name] = d.index << 12 | width << 4 | TYPE_CODES[typ] end
  if earlier ~= nil then rawset(env, name, nil); assign[name](earlier) end
end

------------------------------------------------------------------------------------------------
-- Fields set on signals (`X.CLK = c`): the value read for X is a plain Boolean or number, so
-- the target is the signal named at the start of the running line.

local function level(v)
  if v == nil then return false end
  return to_bit(v)
end

local field_setters = {
  CLK = function(d, v) d.clk = level(v) end,
  RESET = function(d, v)
    d.rst = level(v)
    if d.rst and (d.kind == "bit" or d.kind == "int") then
      d.next = nil
      store(d, zero_of(d))
    end
  end,
  ENABLE = function(d, v) d.enable = level(v) end,
  MODE = function(d, v)
    if not MODES[v] then fail("%s.MODE: %s is no mode", d.name, tostring(v)) end
    d.mode = v
  end,
  POL = function(d, v)
    if v ~= "HIGH" and v ~= "LOW" then fail("%s.POL: %s is neither HIGH nor LOW", d.name, tostring(v)) end
    d.pol = v
  end,
  TDB = function(d, v) d.tdb = duration(v, "a debounce time") end,
  PULSE = function(d, v) d.pulse = duration(v, "a pulse time") end,
  PAUSE = function(d, v) d.pause = duration(v, "a pause time") end,
  VAL = function(d, v) d.pulse = duration(v, "a timer value") * US end,
  VAL_PULSE = function(d, v) d.pulse = duration(v, "a timer value") * US end,
  VAL_PAUSE = function(d, v) d.pause = duration(v, "a timer value") * US end,
}
local allowed = {
  bit = { CLK = true, RESET = true, TDB = true }, int = { CLK = true, RESET = true },
  timer = { RESET = true, ENABLE = true, MODE = true, POL = true, PULSE = true, PAUSE = true,
    VAL = true, VAL_PULSE = true, VAL_PAUSE = true },
  counter = { CLK = true, RESET = true, ENABLE = true, MODE = true, POL = true },
  alias = { CLK = true, RESET = true },
}

local function set_field(_, key, v)
  local info = getinfo(2, "Sl")
  local lines = info and field_lines[info.source]
  local name = lines and lines[info.currentline]
  local d = name and sig[name]
  if d == nil then fail("field %s set on a value that is no signal", tostring(key)) end
  local setter = field_setters[key]
  if setter == nil or not allowed[d.kind][key] then
    fail("%s has no field %s", name, tostring(key))
  end
  if d.kind == "alias" then
    for _, m in ipairs(d.members or {}) do setter(m.d, v) end
  else
    setter(d, v)
  end
end

local function get_field(_, key) fail("a value has no field %s", tostring(key)) end

------------------------------------------------------------------------------------------------
-- Operators on one-bit values (Booleans) mixed with numbers

local function num(v) if v == true then return 1 elseif v == false then return 0 end return v end
local function both_bits(a, b) return type(a) == "boolean" and type(b) == "boolean" end

local bool_mt = {
  __newindex = set_field, __index = get_field,
  __bor = function(a, b) if both_bits(a, b) then return a or b end return num(a) | num(b) end,
  __band = function(a, b) if both_bits(a, b) then return a and b end return num(a) & num(b) end,
  __bxor = function(a, b) if both_bits(a, b) then return a ~= b end return num(a) ~ num(b) end,
  __bnot = function(a) return not a end,
  __add = function(a, b) return num(a) + num(b) end,
  __sub = function(a, b) return num(a) - num(b) end,
  __mul = function(a, b) return num(a) * num(b) end,
  __div = function(a, b) return num(a) / num(b) end,
  __mod = function(a, b) return num(a) % num(b) end,
  __idiv = function(a, b) return num(a) // num(b) end,
  __unm = function(a) return -num(a) end,
  __lt = function(a, b) return num(a) < num(b) end,
  __le = function(a, b) return num(a) <= num(b) end,
  __shl = function(a, b) return num(a) << num(b) end,
  __shr = function(a, b) return num(a) >> num(b) end,
}
local number_mt = {
  __newindex = set_field, __index = get_field,
  -- A bit select `A ( i )` reads bit i of a vector.
  __call = function(v, i) return (v >> to_integer(i)) & 1 == 1 end,
}

------------------------------------------------------------------------------------------------
-- One step: registers, timers, counters and debounced inputs change at its end.

local function active_level(d, active)
  if d.pol == "LOW" then return not active end
  return active
end

local function system_timer_level(d, t)
  if d.system_pulse then return t < d.preset end
  local period = d.preset
  if period <= 0 then return false end
  return t % period >= period - period // 2
end

local function timer_active(d, en, rising)
  local mode, p = d.mode, d.pulse or 0
  if mode == "SINGLE_SHOT" then
    if rising and not d.run then d.run, d.el = true, 0 end
    if not d.run then return false end
    if d.el < p then d.el = d.el + delta; return true end
    d.run = false
    return false
  end
  if not en then d.el = 0; return false end
  if mode == "SINGLE_SHOT_SE" then
    if d.el >= p then return true end
    d.el = d.el + delta
    return false
  end
  local q = d.pause or p
  local period = p + q
  if period <= 0 then return false end
  local phase = d.el % period
  d.el = d.el + delta
  if mode == "CONT" then return phase < p end
  return phase >= q
end

local function step_timer(d, t_next)
  if d.system then store(d, active_level(d, system_timer_level(d, t_next))); return end
  local en = d.enable == true
  local rising = en and not d.en_before
  d.en_before = en
  local active
  if d.rst then d.run, d.el, active = false, 0, false
  else active = timer_active(d, en, rising) end
  store(d, active_level(d, active))
end

local function step_counter(d)
  local clk = d.clk == true
  local edge = clk and d.clk_before == false
  d.clk_before = clk
  local preset, single = d.preset or 0, d.mode == "SINGLE_SHOT" or d.mode == "SINGLE_SHOT_SE"
  if d.rst then d.count = 0
  elseif edge and d.enable ~= false and preset > 0 then
    if single then
      if d.count < preset then d.count = d.count + 1 end
    else
      d.count = d.count % preset + 1
    end
  end
  store(d, active_level(d, preset > 0 and d.count >= preset))
end

local function step_register(d)
  local clk = d.clk == true
  local edge = clk and d.clk_before == false
  d.clk_before = clk
  if d.rst then d.next = nil; store(d, zero_of(d)); return end
  if edge and d.next ~= nil then store(d, d.next) end
  d.next = nil
end

local function step_debounce(d)
  local raw = d.raw
  if raw == nil or raw == vals[d.name] then d.stable = 0; return end
  d.stable = d.stable + delta
  if d.stable >= d.tdb then d.stable = 0; store(d, raw) end
end

function R.commit()
  local t_next = now + delta
  for i = 1, #regs do step_register(regs[i]) end
  for i = 1, #timers do step_timer(timers[i], t_next) end
  for i = 1, #counters do step_counter(counters[i]) end
  for i = 1, #debounced do step_debounce(debounced[i]) end
  now = t_next
end

function R.begin(step_ns) delta = step_ns; now = 0 end

function R.start()
  running = true
  for _, d in ipairs(timers) do
    if d.system then store(d, active_level(d, system_timer_level(d, 0)))
    else store(d, active_level(d, false)) end
  end
  for _, d in ipairs(counters) do store(d, active_level(d, false)) end
  for _, d in ipairs(debounced) do d.raw = vals[d.name] end
end

function R.take_changes(out)
  local n = nchg
  for i = 1, n do
    local d = chg[i]
    d.dirty = false
    chg[i] = nil
    local v = vals[d.name]
    out[2 * i - 1] = d.index
    out[2 * i] = v == true and 1 or v == false and 0 or v
  end
  nchg = 0
  return n
end

-- The trace's look at the signals whose value lives in env itself: functions written once the
-- signals are known, one line per signal, that put the changes of the signals changed since
-- their last call into `out` (in the first call, every signal): a Boolean as the one entry
-- 2 * index + 0 or 1, any other value as the pair -index, value. Each function holds at most
-- SIGNALS_PER_LOOK signals, their last values in its own upvalues: within Lua's limits on
-- locals and on the constants an instruction can name, this is the fastest form.
local SIGNALS_PER_LOOK = 120

local function look_function(order, from, to, out)
  local lasts = {}
  for k = 1, to - from + 1 do lasts[k] = "l" .. k end
  local lines = { "local e, out = ...", "local " .. table_concat(lasts, ", "),
    "return function(n)", "local v" }
  for k = 1, to - from + 1 do
    local index = order[from + k - 1]
    lines[#lines + 1] = string_format('v = e["%s"] if v ~= l%d then l%d = v n = n + 1 '
      .. 'if v == true then out[n] = %d elseif v == false then out[n] = %d '
      .. 'else out[n] = %d n = n + 1 out[n] = v end end',
      names[index], k, k, 2 * index + 1, 2 * index, -index)
  end
  lines[#lines + 1] = "return n"
  lines[#lines + 1] = "end"
  return load(table_concat(lines, "\n"), "=LumoSim trace", "t")(env, out)
end

-- A function that looks at the signals of `order`, fills out and returns the number of entries.
local function look(order, out)
  local looks = {}
  for from = 1, #order, SIGNALS_PER_LOOK do
    local to = from + SIGNALS_PER_LOOK - 1
    if to > #order then to = #order end
    looks[#looks + 1] = look_function(order, from, to, out)
  end
  return function()
    local n = 0
    for i = 1, #looks do n = looks[i](n) end
    return n
  end
end

-- Returns the look at the signals the stimulus assigns, the look at all others, and whether the
-- host may skip the second in a step when nothing at all changed since the step before (the
-- texts keep no state outside the signals, program_text.lua): simulate() then computes the same
-- values again.
--
-- Then, when simulate() records its values (program_text.lua), the list of its slot tables, the
-- number of slots in each, and a list of slot, signal index, one-bit (1 or 0) triples in the
-- order of the indices (slot k is the k-th of all the tables' slots, in order), for the signals
-- whose value lives in env itself and that the stimulus does not name: the trace reads these
-- slots after each step in place of the second look (a one-bit signal's value there is always a
-- Boolean, any other's an integer). Only when every other such signal is one that no line of
-- simulate() assigns: it keeps its value from init on.
local function write_record()
  local slots, targets = R.record, R.record_targets
  if slots == nil or targets == nil then return nil end
  local slot_of = {}
  for k, name in ipairs(targets) do slot_of[name] = k end
  local pairs_list = {}
  for _, index in ipairs(direct) do
    local name = names[index]
    if not R.stimulus_targets[name] then
      local k = slot_of[name]
      if k then
        pairs_list[#pairs_list + 1] = k
        pairs_list[#pairs_list + 1] = index
        pairs_list[#pairs_list + 1] = sig[name].kind == "bit" and 1 or 0
        -- Each slot starts with its signal's value, so that it is never empty.
        local per = R.slots_per_table
        slots[(k - 1) // per + 1][(k - 1) % per + 1] = rawget(env, name)
      elseif R.simulate_assigns[name] then
        return nil
      end
    end
  end
  return slots, R.slots_per_table, pairs_list
end

function R.direct_changes(out)
  local inputs, others = {}, {}
  for _, index in ipairs(direct) do
    local list = R.stimulus_targets[names[index]] and inputs or others
    list[#list + 1] = index
  end
  local slots, per_table, slot_list = write_record()
  return look(inputs, out), look(others, out), not R.stateful, slots, per_table, slot_list
end

function R.signal_list()
  local out = {}
  for i, d in ipairs(list) do out[i] = { name = d.name, width = d.width, kind = d.kind } end
  return out
end

------------------------------------------------------------------------------------------------
-- Loading

local function program_position()
  for level = 2, 60 do
    local info = getinfo(level, "Sl")
    if info == nil then break end
    if info.what ~= "C" and string_sub(info.source, 1, 1) == "@" and info.currentline > 0 then
      return string_sub(info.source, 2) .. ":" .. info.currentline .. ": "
    end
  end
  return ""
end

function R.message(e)
  if type(e) == "table" and e.lumosim then return program_position() .. e.lumosim end
  if type(e) ~= "string" then
    return program_position() .. "error object " .. tostring(e)
  end
  local inner = string_match(e, "^LumoSim runtime:%d+: (.*)$")
  if inner then return program_position() .. inner end
  return e
end

-- The sandbox: Lua's base functions without load, dofile, require and the metatable access,
-- math and string (copies), the constructors and words.
local base_names = { "assert", "error", "ipairs", "next", "pairs", "pcall", "print", "rawequal",
  "rawlen", "select", "tonumber", "tostring", "type", "xpcall", "_VERSION" }
R.reserved = { init = true, simulate = true, stimulate = true, __div = true, __mod = true }
for _, n in ipairs(base_names) do env[n] = _G[n] end
local function copy(t) local c = {} for k, v in pairs(t) do c[k] = v end return c end
env.math, env.string = copy(math), copy(string)
for k, v in pairs(ctor) do env[k] = v end
for k, v in pairs(words) do env[k] = v end
for _, n in ipairs(base_names) do R.reserved[n] = true end
R.reserved.math, R.reserved.string = true, true
for _, n in ipairs({ "min", "sec", "ms", "us", "ns" }) do R.reserved[n] = true end

setmetatable(env, {
  __index = vals,
  __newindex = function(t, k, v)
    local f = assign[k]
    if f then f(v) else rawset(t, k, v) end
  end,
})
setmetatable_any(true, bool_mt)
setmetatable_any(0, number_mt)

R.env, R.vals, R.assign, R.fast, R.names, R.direct = env, vals, assign, fast, names, direct
-- The reading of the program's texts (program_text.lua) follows in the same chunk and
-- returns R.
