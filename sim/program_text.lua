-- LumoSim run-time library, reading the program and stimulus texts before they load. It is
-- compiled into the same chunk, after runtime.lua and logic_text.lua, whose locals it uses.

-- How the program's texts assign each name. A plain signal that they assign only as
-- `X = <its own constructor>( ... )` or `X = X` always receives values of its type, so its value
-- lives in env itself and is read and written at the speed of any global; every other signal
-- goes through env's __newindex, which reduces the value. Any other line with an assignment
-- counts for every name before its "=", and a text naming _ENV sends every signal that way.
local assigned_by = {}     -- name -> { constructor key = true }
local assigned_other = {}  -- names assigned in any other form, or perhaps so
local env_named = false

local function note_assignments(line)
  if string_find(line, "_ENV", 1, true) then env_named = true end
  local target, rhs = string_match(line, "^%s*([%a_][%w_]*)%s*=%s*(.-)%s*\r?$")
  if target and string_sub(rhs, 1, 1) ~= "=" and not string_find(rhs, "[^=~<>]=[^=]")
      and not string_find(rhs, "^=") then
    if rhs == target then return end
    local ctor, args = string_match(rhs, "^([%a_][%w_]*)%s*(%b())$")
    if ctor == "bit_array" then ctor = ctor .. ":" .. (string_match(args, ",%s*(%d+)%s*%)$") or "") end
    if ctor then
      local set = assigned_by[target] or {}
      assigned_by[target] = set
      set[ctor] = true
    else
      assigned_other[target] = true
    end
    return
  end
  local last
  local from = 1
  while true do
    local at = string_find(line, "[^=~<>]=[^=]", from) or string_find(line, "^=[^=]", from)
    if not at then break end
    last, from = at + 1, at + 2
  end
  if last == nil then return end
  for id in string_gmatch(string_sub(line, 1, last - 1), "[%a_][%w_]*") do
    assigned_other[id] = true
  end
end

local OWN = { BIT = "bit", INT = "int", SINT = "sint", UINT = "uint", USINT = "usint", DINT = "dint" }
own_constructor = function(typ, width)
  return OWN[typ] or ("bit_array:" .. tostring(width))
end

assigned_only_by = function(name, own)
  if env_named or assigned_other[name] then return false end
  for ctor in pairs(assigned_by[name] or {}) do
    if ctor ~= own then return false end
  end
  return true
end


-- The constructor of each signal declared in a text so far, from its `signal( ... )` line.
local declared = {}
local OWN_BY_WORD = { BIT = "bit", INT = "int", SINT = "sint", UINT = "uint", USINT = "usint",
  DINT = "dint" }

local kinds = {}  -- name -> "bool" or "int", the kind of its values (logic_text.lua)

local function note_declaration(line)
  local name, typ, width = string_match(line, '^%s*signal%(%s*"([%a_][%w_]*)"%s*,%s*([%u_]+)%s*,?%s*(%d*)')
  if name == nil then return end
  kinds[name] = logic.kind_of_word[typ]
  if typ == "BIT_VECTOR" then declared[name] = "bit_array:" .. width
  else declared[name] = OWN_BY_WORD[typ] end
end

-- Inside simulate() and stimulate( time ), `X = <expression>` of a declared plain signal X is
-- read as `X = <X's constructor>( <expression> )`, so that every assignment is reduced to X's
-- type; lines that are not one whole expression stay as they are.
local function through_constructor(line)
  local indent, target, rhs, cr = string_match(line, "^(%s*)([%a_][%w_]*)%s*=%s*(.-)%s*(\r?)$")
  local own = target and declared[target]
  if own == nil or rhs == target or rhs == "" or string_sub(rhs, 1, 1) == "=" then return line end
  if string_find(rhs, "--", 1, true) or not load("return " .. rhs, "=expression", "t", {}) then
    return line
  end
  local ctor, args = string_match(rhs, "^([%a_][%w_]*)%s*(%b())$")
  if ctor and (ctor == own or own == "bit_array:" .. (string_match(args, ",%s*(%d+)%s*%)$") or "")) then
    return line
  end
  local width = string_match(own, "^bit_array:(%d+)$")
  if width then return indent .. target .. " = bit_array( " .. rhs .. ", " .. width .. " )" .. cr end
  return indent .. target .. " = " .. own .. "( " .. rhs .. " )" .. cr
end

-- The PLC's integer operators. Lua's `/` on integers divides exactly and its `%` takes the
-- sign of the divisor, and neither can be caught by a metamethod; so in the program's lines an
-- operation `X / Y` or `X % Y` (written in its own parentheses, a call's argument or a whole
-- right side, as the compiler writes every operation) is read as `__div( X, Y )` or
-- `__mod( X, Y )`: the quotient cut toward zero and the remainder with the dividend's sign.
local OPERATORS = { ["+"] = true, ["-"] = true, ["*"] = true, ["/"] = true, ["%"] = true,
  ["//"] = true, ["^"] = true, [".."] = true, ["=="] = true, ["~="] = true, ["<"] = true,
  ["<="] = true, [">"] = true, [">="] = true, ["&"] = true, ["|"] = true, ["~"] = true,
  ["<<"] = true, [">>"] = true, ["and"] = true, ["or"] = true, ["not"] = true, ["#"] = true }
local TWO_CHAR = { ["//"] = true, ["=="] = true, ["~="] = true, ["<="] = true, [">="] = true,
  ["<<"] = true, [">>"] = true, [".."] = true }

local function tokens_of(text)
  local out, i = {}, 1
  while i <= #text do
    local c = string_sub(text, i, i)
    if string_find(c, "%s") then
      i = i + 1
    else
      local word = string_match(text, "^[%a_][%w_]*", i) or string_match(text, "^%d[%w%.]*", i)
      if word == nil then
        local two = string_sub(text, i, i + 1)
        word = TWO_CHAR[two] and two or c
      end
      out[#out + 1] = word
      i = i + #word
    end
  end
  return out
end

-- One comma-separated part of a group: `X op Y` with op / or % as its only binary operator.
local function integer_operation(items)
  local at, prev_operand
  for k, item in ipairs(items) do
    local is_op = OPERATORS[item]
    if is_op and prev_operand then
      if at or (item ~= "/" and item ~= "%") then return nil end
      at = k
    end
    prev_operand = not is_op
  end
  if at == nil or at == #items then return nil end
  local x = table_concat(items, " ", 1, at - 1)
  local y = table_concat(items, " ", at + 1)
  return (items[at] == "/" and "__div( " or "__mod( ") .. x .. ", " .. y .. " )"
end

-- Rewrites the tokens from `i` up to the closing ")" (or the end); returns the text and the
-- position after the ")". The parts of the outermost level are rewritten only when `whole` says
-- they are expressions.
local function rewrite_group(tokens, i, nested, whole)
  local parts, items = {}, {}
  local function close_part()
    parts[#parts + 1] = ((nested or whole) and integer_operation(items)) or table_concat(items, " ")
    items = {}
  end
  while i <= #tokens do
    local t = tokens[i]
    if t == "(" then
      local inner
      inner, i = rewrite_group(tokens, i + 1, true, true)
      local callee = items[#items]
      if callee and not OPERATORS[callee] and string_find(callee, "[%w_%)]$") then
        items[#items] = callee .. "( " .. inner .. " )"
      else
        items[#items + 1] = "( " .. inner .. " )"
      end
    elseif t == ")" and nested then
      close_part()
      return table_concat(parts, ", "), i + 1
    elseif t == "," then
      close_part()
      i = i + 1
    else
      items[#items + 1] = t
      i = i + 1
    end
  end
  close_part()
  return table_concat(parts, ", "), i
end

local function rewritten(text, whole) return (rewrite_group(tokens_of(text), 1, false, whole)) end
local function compiles(text) return load(text, "=line", "t", {}) ~= nil end

local function integer_operators(line)
  if not string_find(line, "[/%%]") or string_find(line, "[\"'%[]") or
      string_find(line, "--", 1, true) or string_find(line, "%d[eE][%+%-]") then
    return line
  end
  local head, rhs = string_match(line, "^(%s*[%a_][%w_]*%s*=)(.-)%s*\r?$")
  if head == nil then head, rhs = string_match(line, "^(%s*local%s+[%a_][%w_]*%s*=)(.-)%s*\r?$") end
  if head and string_sub(rhs, 1, 1) ~= "=" then
    local text = head .. " " .. rewritten(rhs, true)
    return compiles(text) and text or line
  end
  local indent, word, cond = string_match(line, "^(%s*)(e?l?s?e?if)(.-)then%s*\r?$")
  if (word == "if" or word == "elseif") then
    local text = rewritten(cond, true)
    return compiles("return " .. text) and (indent .. word .. " " .. text .. " then") or line
  end
  indent, rhs = string_match(line, "^(%s*)(.-)%s*\r?$")
  local text = indent .. rewritten(rhs, false)
  return compiles(text) and text or line
end

-- A constructor applied to an integer literal (`int( 9 )`, `bit( 1 )`, `bit_array( 5, 8 )`) is a
-- constant: it is written as its value, so that the step does not call the constructor for it.
-- Lines with strings are left as they are, and so is every constructor that the text defines
-- anew itself.
local FOLDED = { bit = true, int = true, sint = true, uint = true, usint = true, dint = true,
  bit_array = true }

local function literal_text(v)
  if v == true or v == false then return tostring(v) end
  if v < 0 then return "( " .. string_format("%d", v) .. " )" end
  return string_format("%d", v)
end

local function folded_call(name, args)
  local value, width = string_match(args, "^%(%s*(%-?%s*%d%w*)%s*,?%s*(%d*)%s*%)$")
  local v = value and tointeger(tonumber((string_gsub(value, "%s", ""))))
  if v == nil or v == math_mininteger then return nil end
  if name == "bit_array" then
    if width == "" then return nil end
    return literal_text(ctor.bit_array(v, tointeger(tonumber(width))))
  end
  if width ~= "" then return nil end
  return literal_text(ctor[name](v))
end

local function fold_constants(line, folded)
  if not string_find(line, "%(%s*%-?%s*%d%w*%s*[,%)]") or string_find(line, "[\"'%[]") then
    return line
  end
  return (string_gsub(line, "%f[%w_]([%a_][%w_]*)%s*(%(%s*%-?%s*%d%w*%s*,?%s*%d*%s*%))", function(name, args)
    if not FOLDED[name] or not folded[name] then return nil end
    return folded_call(name, args)
  end))
end

-- The constructors (and integer operators) that a text does not assign or define itself, with
-- what they give: the constructor's name, or "integer".
local RESULTS = { bit = "bit", int = "int", sint = "sint", uint = "uint", usint = "usint",
  dint = "dint", bit_array = "bit_array", __div = "integer", __mod = "integer" }

local function kept_functions(text)
  local taken = logic.bound_names(text)
  for name in string_gmatch(text, "([%a_][%w_]*)%s*=[^=]") do taken[name] = true end
  local kept = {}
  for name, result in pairs(RESULTS) do
    if not taken[name] then kept[name] = result end
  end
  return kept
end

-- Whether the expression of line n goes on in the next line that holds code (which begins with
-- an operator); such a line is not read as one whole expression.
local function continued(source, n)
  for k = n + 1, #source do
    local t = source[k]
    if not string_find(t, "^%s*\r?$") and not string_find(t, "^%s*%-%-") then
      return string_find(t, "^%s*[%+%-%*/%%%^&|~<>=%.%(%[,]") ~= nil or
        string_find(t, "^%s*and%f[^%w_]") ~= nil or string_find(t, "^%s*or%f[^%w_]") ~= nil
    end
  end
  return false
end

-- Whether the step can depend on more than the signals: a function other than init (run each
-- step) assigns a name that is no declared signal (a global or an upvalue keeping a value from
-- step to step), indexes a table, defines a function, or names randomness or the environment.
-- Otherwise simulate() computes the same values from the same signal values, which lets the
-- trace skip its look at steps in which nothing changed (runtime.lua). `targets` receives the
-- names the text's functions assign.
local STATEFUL_WORDS = { "random", "_ENV", "_G", "rawset", "setmetatable", "debug", "load",
  "require", "coroutine", "function", "os", "io" }

local function names_state(line)
  for _, word in ipairs(STATEFUL_WORDS) do
    if string_find(line, "%f[%w_]" .. word .. "%f[^%w_]") then return true end
  end
  return false
end

-- The text before the "=" of an assignment in the line, or nil.
local function assignment_target(line)
  local at = string_find(line, "[^=~<>]=[^=]") or string_find(line, "^=[^=]")
  if at == nil then return nil end
  return string_sub(line, 1, at)
end

-- Whether an assignment to `target` keeps state; the function's own locals and parameters
-- (`locals`) do not, signals go into `targets`.
local function assigns_state(target, targets, locals)
  local declared_here = string_match(target, "^%s*local%s+(.*)$")
  if declared_here then
    for id in string_gmatch(declared_here, "[%a_][%w_]*") do locals[id] = true end
    return false
  end
  if string_find(target, "^%s*for%s") then return false end
  if string_find(target, "[%[%(]") then return true end
  for item in string_gmatch(target, "[^,]+") do
    local base = string_match(item, "^%s*([%a_][%w_]*)%s*[%.%w_%s]*$")
    if base == nil then return true end
    if kinds[base] then targets[base] = true
    elseif not (locals[base] and not string_find(item, ".", 1, true)) then return true end
  end
  return false
end

local function stateful_text(source, targets)
  local in_step, locals = false, {}
  for _, line in ipairs(source) do
    if string_find(line, "^function") then
      in_step = not string_find(line, "^function%s+init%s*%(")
      locals = {}
      for id in string_gmatch(string_match(line, "%(([^%)]*)%)") or "", "[%a_][%w_]*") do
        locals[id] = true
      end
    elseif string_find(line, "^end") then
      in_step = false
    elseif in_step then
      if names_state(line) then return true end
      local target = assignment_target(line)
      if target and assigns_state(target, targets, locals) then return true end
      if string_find(line, "^%s*local%s") and not target then
        for id in string_gmatch(string_match(line, "^%s*local%s+(.*)$"), "[%a_][%w_]*") do
          locals[id] = true
        end
      end
    end
  end
  return false
end

R.stateful = false
R.stimulus_targets = {}

-- Recording the values simulate() assigns, for the trace. When a run keeps a trace (the host
-- sets R.record_writes before the program loads), each line of simulate() of the form
-- `X = <X's own constructor>( ... )` becomes (in the same line, so that messages keep it)
--   __lumosim_v = <expression> X = __lumosim_v __lumosim_<j>[k] = __lumosim_v
-- with one slot (table j, position k) for each such X. A signal whose value lives in env
-- itself is assigned in no other form (note_assignments); when the program's lines that assign
-- it are all of simulate()'s rewritten ones (or init's), its slot holds its value whenever the
-- slot is set, and the trace reads the slots instead of looking at every signal (runtime.lua,
-- write_record). Nothing is rewritten in a text that defines functions other than init and one
-- simulate(), holds long brackets, or has a line in simulate() that goes on in the next or
-- names init or simulate.
local RECORD = "__lumosim_"
R.record_writes = false
R.record_targets = nil    -- slot -> name of the signal its lines assign
R.simulate_assigns = {}   -- every name a line of simulate() assigns with a constructor

-- The target of `X = <X's own constructor>( ... )`, and the target of any constructor line, in
-- note_assignments' reading.
local function constructor_target(line)
  local target, rhs = string_match(line, "^%s*([%a_][%w_]*)%s*=%s*(.-)%s*\r?$")
  if target == nil or rhs == target or string_sub(rhs, 1, 1) == "=" or
      string_find(rhs, "[^=~<>]=[^=]") then
    return nil
  end
  local ctor, args = string_match(rhs, "^([%a_][%w_]*)%s*(%b())$")
  if ctor == nil then return nil end
  if ctor == "bit_array" then ctor = ctor .. ":" .. (string_match(args, ",%s*(%d+)%s*%)$") or "") end
  return ctor == declared[target] and target or nil, target
end

-- Whether the program's text lets simulate()'s values be recorded (above).
local function recordable_text(source, text)
  if string_find(text, "[[", 1, true) or string_find(text, "%[=") or
      string_find(text, RECORD, 1, true) then
    return false
  end
  for _, line in ipairs(source) do
    if string_find(line, "%f[%w_]function%f[^%w_]") and not string_find(line, "^function%s+init%s*%(")
        and not string_find(line, "^function%s+simulate%s*%(%s*%)%s*\r?$") then
      return false
    end
  end
  return true
end

-- The slots are held in tables of SLOTS_PER_TABLE, locals of simulate(), so that each store is one
-- instruction naming its slot; at most SLOT_TABLES of them (Lua allows 200 locals).
local SLOTS_PER_TABLE, SLOT_TABLES = 255, 100
R.slots_per_table = SLOTS_PER_TABLE

-- Rewrites the lines of simulate() found in R.prepare (lines: n -> target) in `out`.
local function record_values(source, text, out, lines, simulate_at)
  if simulate_at == nil or next(lines) == nil or not recordable_text(source, text) then return end
  local targets, slots = {}, {}
  for n, target in pairs(lines) do
    local indent, head, rhs, cr = string_match(out[n], "^(%s*)([%a_][%w_]*)%s*=%s*(.-)%s*(\r?)$")
    if head ~= target then return end
    if slots[target] == nil then
      targets[#targets + 1] = target
      slots[target] = #targets
    end
    local k = slots[target] - 1
    lines[n] = string_format("%s__lumosim_v = %s %s = __lumosim_v __lumosim_%d[%d] = __lumosim_v%s",
      indent, rhs, target, k // SLOTS_PER_TABLE + 1, k % SLOTS_PER_TABLE + 1, cr)
  end
  local tables = (#targets - 1) // SLOTS_PER_TABLE + 1
  if tables > SLOT_TABLES then return end
  local names, values = {}, {}
  for j = 1, tables do
    names[j] = "__lumosim_" .. j
    values[j] = "__lumosim_o[" .. j .. "]"
  end
  for n, line in pairs(lines) do out[n] = line end
  out[simulate_at] = out[simulate_at] .. " local __lumosim_v, " .. table_concat(names, ", ") .. " = nil, "
    .. table_concat(values, ", ")
  out[1] = "local __lumosim_o = {} __lumosim_bind( __lumosim_o ) " .. out[1]
  R.record_targets = targets
  rawset(env, "__lumosim_bind", function(o)
    rawset(env, "__lumosim_bind", nil)
    for j = 1, tables do o[j] = {} end
    R.record = o
  end)
end

-- Every name the stimulus's text holds counts as a name it may assign: the signals so named are
-- compared after each step (which reads them at most), whatever line or function assigns them.
local function note_stimulus_targets(text)
  for id in string_gmatch(text, "[%a_][%w_]*") do R.stimulus_targets[id] = true end
end

-- Prepares a chunk before it is loaded and returns its text: notes every line of the form
-- `   NAME.FIELD = ...` (the field's target, and for MODE and POL the word written there, which
-- decides a timer's level before its first step), the assignment forms of every name, and
-- reads the step functions' assignments through their constructors (above).
function R.prepare(text, chunkname, program)
  local source, lines, out = {}, {}, {}
  local in_step = false
  for line in string_gmatch(text .. "\n", "([^\n]*)\n") do
    source[#source + 1] = line
    note_declaration(line)
  end
  local calls = kept_functions(text)
  local known = logic.known_names(text, kinds)
  local targets = program and {} or R.stimulus_targets
  if stateful_text(source, targets) then R.stateful = true end
  if not program then note_stimulus_targets(text) end
  local recorded, simulate_at, in_simulate, simulates = {}, nil, false, 0
  for n, line in ipairs(source) do
    local whole = not continued(source, n)
    if program then line = integer_operators(line) end
    if string_find(line, "^function%s+simulate%s*%(") or string_find(line, "^function%s+stimulate%s*%(") then
      in_step = true
      in_simulate = string_find(line, "^function%s+simulate%s*%(%s*%)%s*\r?$") ~= nil
      if in_simulate then simulate_at, simulates = n, simulates + 1 end
    elseif string_find(line, "^end") then
      in_step, in_simulate = false, false
    elseif in_step and whole then
      line = through_constructor(line)
    end
    local target, any_target = nil, nil
    if in_simulate then target, any_target = constructor_target(line) end
    if any_target then R.simulate_assigns[any_target] = true end
    -- A line of simulate() that goes on in the next (`a,` / `b = ...`) could assign unseen.
    if in_simulate and n ~= simulate_at and not string_find(line, "^%s*%-%-") and
        (not whole or string_find(line, "[,=%+%-%*/%%%^&|~<>%(%.]%s*\r?$") or
         string_find(line, "%f[%w_]init%f[^%w_]") or string_find(line, "%f[%w_]simulate%f[^%w_]")) then
      simulate_at = nil
    end
    if target then recorded[n] = target end
    note_assignments(line)
    local name, field, rest = string_match(line, "^%s*([%a_][%w_]*)%s*%.%s*([%a_][%w_]*)%s*=(.*)$")
    if name and string_sub(rest, 1, 1) ~= "=" then
      lines[n] = name
      local f = field_words[name] or {}
      field_words[name] = f
      f[field] = string_match(rest, "^%s*([%a_][%w_]*)%s*\r?$") or true
    end
    line = fold_constants(line, calls)
    out[n] = whole and logic.line(line, known, calls) or line
  end
  field_lines[chunkname] = lines
  if program and R.record_writes and simulates == 1 then
    record_values(source, text, out, recorded, simulate_at)
  end
  return table_concat(out, "\n")
end

return R
