-- LumoSim run-time library, reading expressions: where the type of an operand is known from the
-- texts' declarations, a line is written with Lua's own operators in place of calls.
--
--   a & b, a | b, a ~ b, ~ a   of one-bit values (Booleans)  ->  a and b, a or b, a ~= b, not a
--   bit( e )                   of a one-bit value e          ->  e
--   int( e ), uint( e ), ...   of an integer e               ->  e reduced by + and &
--
-- Each is the value the call or metamethod gives, so nothing changes but the speed. A name is
-- known when its `signal( "name", TYPE, ... )` line is in a text and the text does not bind it
-- as a function, a local, a parameter or a loop variable; a BIT, TIMER or COUNTER is a Boolean,
-- every other signal an integer. Comparisons and `not` give Booleans; integer literals, + - * and the
-- bit operators of integers, `__div` and `__mod` give integers. A line that this reading does
-- not understand (strings, comments, tables, a statement over several lines) stays as it is.
-- It is compiled into the same chunk, after runtime.lua, whose locals it uses.

local logic = {}
do
  local BOOL, INT = "bool", "int"

  local KIND_OF_WORD = { BIT = BOOL, TIMER = BOOL, COUNTER = BOOL, INT = INT, SINT = INT,
    UINT = INT, USINT = INT, DINT = INT, BIT_VECTOR = INT, BIT_ALIAS = INT }

  -- Binary operators: left and right priority, as Lua's parser has them.
  local BINARY = {
    ["or"] = { 1, 1 }, ["and"] = { 2, 2 },
    ["<"] = { 3, 3 }, [">"] = { 3, 3 }, ["<="] = { 3, 3 }, [">="] = { 3, 3 }, ["~="] = { 3, 3 },
    ["=="] = { 3, 3 }, ["|"] = { 4, 4 }, ["~"] = { 5, 5 }, ["&"] = { 6, 6 }, ["<<"] = { 7, 7 },
    [">>"] = { 7, 7 }, [".."] = { 9, 8 }, ["+"] = { 10, 10 }, ["-"] = { 10, 10 },
    ["*"] = { 11, 11 }, ["/"] = { 11, 11 }, ["//"] = { 11, 11 }, ["%"] = { 11, 11 },
    ["^"] = { 14, 13 },
  }
  local UNARY_PRIORITY = 12
  local MAX_DEPTH = 100
  local COMPARISON = { ["<"] = true, [">"] = true, ["<="] = true, [">="] = true, ["~="] = true,
    ["=="] = true }
  local ARITHMETIC = { ["+"] = true, ["-"] = true, ["*"] = true, ["//"] = true, ["%"] = true,
    ["&"] = true, ["|"] = true, ["~"] = true, ["<<"] = true, [">>"] = true }
  local ONE_BIT = { ["&"] = "and", ["|"] = "or", ["~"] = "~=" }
  local TWO_CHAR = { ["//"] = true, ["=="] = true, ["~="] = true, ["<="] = true, [">="] = true,
    ["<<"] = true, [">>"] = true, [".."] = true }
  local KEYWORDS = { ["and"] = true, ["or"] = true, ["not"] = true, ["true"] = true,
    ["false"] = true, ["nil"] = true }
  local SINGLE = "[%+%-%*/%%%^#&|~<>%(%),%.]"

  -- Reducing an integer to a type with Lua's integer operators.
  local function reduced(typ, e, width)
    if typ == "int" then return "( ( " .. e .. " + 32768 & 65535 ) - 32768 )" end
    if typ == "sint" then return "( ( " .. e .. " + 128 & 255 ) - 128 )" end
    if typ == "dint" then return "( ( " .. e .. " + 2147483648 & 4294967295 ) - 2147483648 )" end
    if typ == "uint" then return "( " .. e .. " & 65535 )" end
    if typ == "usint" then return "( " .. e .. " & 255 )" end
    if width >= 64 then return "( " .. e .. " )" end
    return "( " .. e .. " & " .. string_format("%d", (1 << width) - 1) .. " )"
  end

  local function tokens_of(text)
    local out, i = {}, 1
    while i <= #text do
      local at = string_find(text, "%S", i)
      if at == nil then break end
      local word = string_match(text, "^[%a_][%w_]*", at) or string_match(text, "^%d[%w%.]*", at)
      if word == nil then
        local two = string_sub(text, at, at + 1)
        word = TWO_CHAR[two] and two or string_match(text, "^" .. SINGLE, at)
        if word == nil then return nil end
      end
      out[#out + 1] = word
      i = at + #word
    end
    return out
  end

  -- The parser's state: the tokens, the position, the known names and the kept functions.
  local expression

  local function peek(p) return p.tokens[p.pos] end
  local function take(p) p.pos = p.pos + 1; return p.tokens[p.pos - 1] end

  -- A call of `name` with the parsed arguments: a constructor of a value of its own kind is the
  -- value, a reduction of an integer is written with + and &.
  local function call(p, name, args, kinds)
    local c = p.calls[name]
    if c == "bit" and #args == 1 and kinds[1] == BOOL then return args[1], BOOL end
    if c and c ~= "bit" and c ~= "integer" and kinds[1] == INT then
      if c ~= "bit_array" and #args == 1 then return reduced(c, args[1], 64), INT end
      local width = #args == 1 and 64 or (#args == 2 and tointeger(tonumber(args[2])))
      if c == "bit_array" and width and width >= 1 and width <= 64 then
        return reduced(c, args[1], width), INT
      end
    end
    local text = name .. "( " .. table_concat(args, ", ") .. " )"
    if c == "bit" then return text, BOOL end
    if c then return text, INT end
    if p.known[name] == INT and #args == 1 then return text, BOOL end  -- a bit select
    return text, nil
  end

  -- The arguments after a "(", up to its ")".
  local function arguments(p)
    local args, kinds = {}, {}
    if peek(p) == ")" then take(p); return args, kinds end
    while true do
      local text, kind = expression(p, 0)
      if text == nil then return nil end
      args[#args + 1], kinds[#kinds + 1] = text, kind
      local t = take(p)
      if t == ")" then return args, kinds end
      if t ~= "," then return nil end
    end
  end

  -- name | name( args ) | name.field | name.field( args )
  local function named(p, name)
    if peek(p) == "(" then
      take(p)
      local args, kinds = arguments(p)
      if args == nil then return nil end
      return call(p, name, args, kinds)
    end
    if peek(p) ~= "." then return name, p.known[name] end
    take(p)
    local field = take(p)
    if field == nil or not string_find(field, "^[%a_]") then return nil end
    if peek(p) ~= "(" then return name .. "." .. field, nil end
    take(p)
    local args = arguments(p)
    if args == nil then return nil end
    return name .. "." .. field .. "( " .. table_concat(args, ", ") .. " )", nil
  end

  -- ( expression ) | true | false | number | named. An operation in parentheses is written in
  -- parentheses already.
  local function primary(p)
    local t = take(p)
    if t == nil then return nil end
    if t == "(" then
      local text, kind, chain = expression(p, 0)
      if text == nil or take(p) ~= ")" then return nil end
      if chain then return text, kind, chain end
      return "( " .. text .. " )", kind
    end
    if t == "true" or t == "false" then return t, BOOL end
    if string_find(t, "^%d") then return t, math_type(tonumber(t)) == "integer" and INT or nil end
    if not string_find(t, "^[%a_]") or KEYWORDS[t] then return nil end
    return named(p, t)
  end

  local NO_CHAIN = { op = false }

  -- unary-operator expression | primary
  local function unary(p)
    local t = peek(p)
    if t ~= "not" and t ~= "-" and t ~= "~" and t ~= "#" then return primary(p) end
    take(p)
    local text, kind = expression(p, UNARY_PRIORITY)
    if text == nil then return nil end
    if t == "not" or (t == "~" and kind == BOOL) then
      return "( not " .. text .. " )", BOOL, NO_CHAIN
    end
    return "( " .. t .. " " .. text .. " )", (t ~= "#" and kind == INT) and INT or nil, NO_CHAIN
  end

  -- One operation, in parentheses. `chain` is the left operand's operation: a left-associative
  -- operator applied again joins it inside the same parentheses (a long chain stays flat).
  local function binary(op, a, ka, chain, b, kb)
    local written = op
    local kind
    if ONE_BIT[op] and ka == BOOL and kb == BOOL then
      written, kind = ONE_BIT[op], BOOL
    elseif COMPARISON[op] then kind = BOOL
    elseif (op == "and" or op == "or") and ka == BOOL and kb == BOOL then kind = BOOL
    elseif ARITHMETIC[op] and ka == INT and kb == INT then kind = INT end
    local inner = a .. " " .. written .. " " .. b
    if chain and chain.op == written and op ~= ".." and op ~= "^" then
      inner = chain.inner .. " " .. written .. " " .. b
    end
    return "( " .. inner .. " )", kind, { op = written, inner = inner }
  end

  -- unary { binary-operator expression }, with the operators' priorities above `limit`;
  -- returns the text, the kind (BOOL, INT or nil) and the operation written outermost (or nil
  -- for an operand), or nil when the tokens are no expression.
  expression = function(p, limit)
    local text, kind, chain = unary(p)
    if text == nil then return nil end
    while true do
      local op = peek(p)
      local prio = BINARY[op]
      if prio == nil or prio[1] <= limit then return text, kind, chain end
      take(p)
      local rhs, rkind = expression(p, prio[2])
      if rhs == nil then return nil end
      text, kind, chain = binary(op, text, kind, chain, rhs, rkind)
    end
  end

  -- The deepest nesting of parentheses in a text.
  local function depth_of(text)
    local depth, deepest = 0, 0
    for c in string_gmatch(text, "[%(%)]") do
      depth = depth + (c == "(" and 1 or -1)
      if depth > deepest then deepest = depth end
    end
    return deepest
  end

  -- The text of one whole expression, rewritten, or nil.
  local function rewritten(text, known, calls)
    local tokens = tokens_of(text)
    if tokens == nil or #tokens == 0 then return nil end
    local p = { tokens = tokens, pos = 1, known = known, calls = calls }
    local out = expression(p, 0)
    if out == nil or p.pos <= #tokens then return nil end
    -- Lua's parser takes about 200 levels; a text nested deeper than it was stays as it is.
    local deepest = depth_of(out)
    if deepest > MAX_DEPTH and deepest > depth_of(text) then return nil end
    return out
  end

  -- The names a text binds itself: locals, parameters, loop variables.
  function logic.bound_names(text)
    local bound = {}
    local function note(list)
      for id in string_gmatch(list, "[%a_][%w_]*") do bound[id] = true end
    end
    for list in string_gmatch(text, "%f[%w_]function%s+([%a_][%w_]*)") do note(list) end
    for list in string_gmatch(text, "%f[%w_]local%s+([%a_][%w_%s,]*)") do note(list) end
    for list in string_gmatch(text, "%f[%w_]function[%s%w_%.:]*%(([^%)]*)%)") do note(list) end
    for list in string_gmatch(text, "%f[%w_]for%s+([%a_][%w_%s,]*)[=i]") do note(list) end
    return bound
  end

  logic.kind_of_word = KIND_OF_WORD

  -- The known names of one text: `kinds` (name -> BOOL or INT from its declaration) less the
  -- names the text binds.
  function logic.known_names(text, kinds)
    local bound = logic.bound_names(text)
    local known = {}
    for name, kind in pairs(kinds) do
      if not bound[name] then known[name] = kind end
    end
    return known
  end

  -- The line with Lua's own operators where the kinds are known, or the line as it was.
  function logic.line(line, known, calls)
    if string_find(line, "--", 1, true) or not string_find(line, "[&|~%(]") then return line end
    local head, rhs, cr = string_match(line, "^(%s*[%a_][%w_]*%s*=)%s*(.-)%s*(\r?)$")
    if head == nil then head, rhs, cr = string_match(line, "^(%s*local%s+[%a_][%w_]*%s*=)%s*(.-)%s*(\r?)$") end
    if head and string_sub(rhs, 1, 1) ~= "=" then
      local text = rewritten(rhs, known, calls)
      return text and (head .. " " .. text .. cr) or line
    end
    local indent, word, cond, cr2 = string_match(line, "^(%s*)(e?l?s?e?if)(.-)then%s*(\r?)$")
    if word == "if" or word == "elseif" then
      local text = rewritten(cond, known, calls)
      return text and (indent .. word .. " " .. text .. " then" .. cr2) or line
    end
    return line
  end
end
