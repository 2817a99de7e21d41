// A stand-in writer of simulation code for the benchmark programs, used while the compiler
// writes no Lua: it reads the subset of LQS-Text those programs use (BOOL and INT variables,
// assignments, IF/ELSIF/ELSE, CASE on an INT) and writes the simulation code and the default
// stimulus in the compiler's form: every operation in parentheses, constants as constructor calls,
// variables in declaration order, a structure written again for each variable it assigns.
#include "standin_writer.h"

#include <cctype>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace bench_sim {

namespace {

// Turns program text into two Lua scripts in two stages. Reader splits the source into tokens and
// walks them by recursive descent, collecting the variables and a statement tree whose conditions
// and values are already finished Lua text. The writing functions then go through that tree for
// each variable that is not an input and print just the parts that assign it, so one IF can appear
// several times. Declarations must come before the statements that use them, since names are
// looked up in the list filled so far. The first syntax error is kept in Reader and stops both
// scripts from being written.
struct Var {
  std::string name;
  std::string section;  // INPUT, OUTPUT, INTERN
  bool is_int = false;
  long long init = 0;
};

// An expression already turned into Lua text. is_bool picks the logical or the bitwise form of an
// operator that follows it, and reads_var tells write_for() whether a top-level value needs a
// constructor call round it.
struct Expr {
  std::string text;
  bool is_bool = false;
  bool reads_var = false;
};

struct Stmt;
using Block = std::vector<std::unique_ptr<Stmt>>;

struct Branch {
  // An IF condition has lost its outer parentheses; a CASE test lacks its opening one, which
  // write_for() supplies together with the keyword.
  std::string condition;  // IF: the condition; CASE: the label test
  Block body;
};

struct Stmt {
  enum Kind { kAssign, kIf, kCase } kind = kAssign;
  std::string target;
  Expr value;
  std::vector<Branch> branches;
  // Kept apart from else_body because an empty ELSE still has to be written: its branch then holds
  // the variable with a line such as x = x.
  bool has_else = false;
  Block else_body;
};

class Reader {
 public:
  explicit Reader(const std::string& text) { tokenize(text); }
  bool read(std::vector<Var>& vars, Block& body, std::string& error);

 private:
  void tokenize(const std::string& text);
  // The empty string marks the end of the input. tokenize() stores no empty token, so the loops
  // can test for the end with peek().empty().
  const std::string& peek() const { return pos_ < tok_.size() ? tok_[pos_] : end_; }
  std::string take() { return pos_ < tok_.size() ? tok_[pos_++] : end_; }
  bool accept(const std::string& t) {
    if (peek() != t) return false;
    ++pos_;
    return true;
  }
  // Consumes nothing on a mismatch and keeps just the first message. Parsing goes on until a loop
  // tests error_, so later messages that merely follow from the first are dropped.
  void expect(const std::string& t) {
    if (!accept(t) && error_.empty()) error_ = "expected '" + t + "' before '" + peek() + "'";
  }
  void section(const std::string& kind, std::vector<Var>& vars);
  Block block(const std::vector<std::string>& stops);
  std::unique_ptr<Stmt> statement();
  std::string labels(const std::string& selector);
  Expr binary(int level);
  Expr unary();
  const Var* find(const std::string& name) const;

  std::vector<std::string> tok_;
  std::size_t pos_ = 0;
  std::string end_;
  std::string error_;
  const std::vector<Var>* vars_ = nullptr;
};

void Reader::tokenize(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (s.compare(i, 2, "(*") == 0) {
      const std::size_t e = s.find("*)", i + 2);
      // An unclosed comment swallows the rest of the text.
      i = e == std::string::npos ? s.size() : e + 2;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t j = i;
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
      tok_.push_back(s.substr(i, j - i));
      i = j;
    } else if (c == '"') {
      const std::size_t e = s.find('"', i + 1);
      // The content of a string is dropped and a single quote token stands for it, so a semicolon
      // inside the quotes cannot end the skipping of a PLC_NAME line in read().
      tok_.push_back("\"");
      i = e == std::string::npos ? s.size() : e + 1;
    } else {
      static const char* kTwo[] = {":=", "<=", ">=", "<>"};
      std::string t(1, c);
      for (const char* two : kTwo) {
        // The two-character operator replaces the single character, so <= becomes one token and
        // not < followed by =. The position then advances by the length actually taken.
        if (s.compare(i, 2, two) == 0) t = two;
      }
      tok_.push_back(t);
      i += t.size();
    }
  }
}

const Var* Reader::find(const std::string& name) const {
  for (const Var& v : *vars_) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

void Reader::section(const std::string& kind, std::vector<Var>& vars) {
  while (error_.empty() && peek() != "END_VAR" && !peek().empty()) {
    // One declaration may name several variables: a, b : INT := -3; gives two entries, each with
    // init -3. Without := the initial value stays 0.
    std::vector<std::string> names{take()};
    while (accept(",")) names.push_back(take());
    bool is_int = false;
    long long init = 0;
    if (accept(":")) is_int = take() == "INT";
    if (accept(":=")) {
      const bool negative = accept("-");
      const std::string v = take();
      init = v == "TRUE" ? 1 : v == "FALSE" ? 0 : std::stoll(v);
      if (negative) init = -init;
    }
    expect(";");
    for (const std::string& n : names) vars.push_back({n, kind, is_int, init});
  }
  expect("END_VAR");
  expect(";");
}

// Operator levels, loosest first: OR, XOR, AND, = <>, < > <= >=, + -, * / MOD.
const std::vector<std::vector<std::string>> kLevels = {
    {"OR"}, {"XOR"}, {"AND"}, {"=", "<>"}, {"<", ">", "<=", ">="}, {"+", "-"}, {"*", "/", "MOD"}};

// The operand type selects the table: OR becomes or for BOOL and | for INT, XOR becomes ~= or ~.
// An operator missing from the table, such as + or <, passes through unchanged.
std::string lua_operator(const std::string& op, bool boolean) {
  static const std::map<std::string, std::string> kInt = {
      {"=", "=="}, {"<>", "~="}, {"MOD", "%"}, {"OR", "|"}, {"AND", "&"}, {"XOR", "~"}};
  static const std::map<std::string, std::string> kBool = {
      {"OR", "or"}, {"AND", "and"}, {"XOR", "~="}, {"=", "=="}, {"<>", "~="}};
  const auto& table = boolean ? kBool : kInt;
  const auto it = table.find(op);
  return it != table.end() ? it->second : op;
}

// Precedence climbing: each level reads its operands from the next tighter one, and the level past
// the end of kLevels is unary(). The loop folds to the left, so a - b - c is grouped as (a - b) -
// c.
Expr Reader::binary(int level) {
  if (level == static_cast<int>(kLevels.size())) return unary();
  Expr left = binary(level + 1);
  for (;;) {
    std::string op;
    for (const std::string& o : kLevels[level]) {
      if (peek() == o) op = o;
    }
    if (op.empty()) return left;
    take();
    const Expr right = binary(level + 1);
    // These numbers are positions in kLevels: 3 and 4 are the comparisons, which give BOOL even
    // for INT operands, and 0 to 2 are OR, XOR and AND, which keep the type of the left operand. A
    // change to that table must be carried over here.
    const bool comparison = level == 3 || level == 4;
    Expr e;
    e.is_bool = comparison || (left.is_bool && level <= 2);
    e.reads_var = left.reads_var || right.reads_var;
    e.text = "( " + left.text + " " + lua_operator(op, left.is_bool) + " " + right.text + " )";
    left = e;
  }
}

Expr Reader::unary() {
  if (accept("NOT")) {
    const Expr e = unary();
    return {"not " + e.text, true, e.reads_var};
  }
  if (accept("-")) {
    const Expr e = unary();
    return {"-" + e.text, e.is_bool, e.reads_var};
  }
  if (accept("(")) {
    // No parentheses are added, because binary() already writes a pair round each operation; (a)
    // alone comes back as plain a.
    Expr e = binary(0);
    expect(")");
    return e;
  }
  const std::string t = take();
  if (t == "TRUE" || t == "FALSE") return {t == "TRUE" ? "bit( 1 )" : "bit( 0 )", true, false};
  if (!t.empty() && std::isdigit(static_cast<unsigned char>(t[0]))) {
    return {"int( " + t + " )", false, false};
  }
  const Var* v = find(t);
  if (v == nullptr) {
    if (error_.empty()) error_ = "unknown name '" + t + "'";
    return {};
  }
  // The trailing space belongs to the output form, and labels() relies on it when it appends ==
  // directly to the selector.
  return {t + " ", !v->is_int, true};
}

// Removes the outer pair that binary() wrote, but only if it encloses the whole text. "( a + b )"
// becomes "a + b", whereas "( a ) or ( b )" stays as it is, because the depth falls to 0 before
// the last character.
std::string strip_outer(const std::string& text) {
  if (text.size() > 4 && text.compare(0, 2, "( ") == 0 && text.back() == ')') {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
      if (depth == 0 && i + 1 < text.size()) return text;
    }
    return text.substr(2, text.size() - 4);
  }
  return text;
}

// Builds the test for one label list. With selector a and labels 1, 2 the text is "a == int( 1 ) )
// or ( a == int( 2 ))"; its first parenthesis is opened by the "if( " of write_for(), so neither
// half can be changed alone.
std::string Reader::labels(const std::string& selector) {
  std::string text;
  do {
    if (!text.empty()) text += " ) or ( ";
    text += selector + "== int( " + take() + " )";
  } while (accept(","));
  expect(":");
  return text + ")";
}

std::unique_ptr<Stmt> Reader::statement() {
  auto s = std::make_unique<Stmt>();
  if (accept("IF")) {
    s->kind = Stmt::kIf;
    std::string cond = strip_outer(binary(0).text);
    expect("THEN");
    s->branches.push_back({cond, block({"ELSIF", "ELSE", "END_IF"})});
    while (accept("ELSIF")) {
      cond = strip_outer(binary(0).text);
      expect("THEN");
      s->branches.push_back({cond, block({"ELSIF", "ELSE", "END_IF"})});
    }
    if (accept("ELSE")) {
      s->has_else = true;
      s->else_body = block({"END_IF"});
    }
    expect("END_IF");
  } else if (accept("CASE")) {
    s->kind = Stmt::kCase;
    const std::string selector = binary(0).text;
    expect("OF");
    while (error_.empty() && peek() != "ELSE" && peek() != "END_CASE" && !peek().empty()) {
      const std::string cond = labels(selector);
      Block body;
      // A CASE body has no closing word of its own. A token that starts with a digit can only be
      // the next label, since a statement begins with a name or a keyword.
      while (error_.empty() && !peek().empty() && peek() != "ELSE" && peek() != "END_CASE" &&
             !std::isdigit(static_cast<unsigned char>(peek()[0]))) {
        body.push_back(statement());
      }
      s->branches.push_back({cond, std::move(body)});
    }
    if (accept("ELSE")) {
      s->has_else = true;
      s->else_body = block({"END_CASE"});
    }
    expect("END_CASE");
  } else {
    s->target = take();
    expect(":=");
    s->value = binary(0);
    s->value.text = strip_outer(s->value.text);
  }
  expect(";");
  return s;
}

// Leaves the stop word unread for the caller, which uses it to tell ELSIF, ELSE and the closing
// word apart. It also returns at the end of the input or after an error, and the caller's expect()
// then reports a missing closing word.
Block Reader::block(const std::vector<std::string>& stops) {
  Block b;
  for (;;) {
    for (const std::string& stop : stops) {
      if (peek() == stop) return b;
    }
    if (!error_.empty() || peek().empty()) return b;
    b.push_back(statement());
  }
}

bool Reader::read(std::vector<Var>& vars, Block& body, std::string& error) {
  vars_ = &vars;
  while (error_.empty() && !peek().empty() && peek() != "END_PROGRAM") {
    const std::string t = take();
    if (t == "VAR_INPUT") section("INPUT", vars);
    else if (t == "VAR_OUTPUT") section("OUTPUT", vars);
    else if (t == "VAR") section("INTERN", vars);
    else if (t == "PROGRAM") take();
    else if (t == "PLC_NAME" || t == "PLC_TYPE") {
      while (!peek().empty() && take() != ";") {}
    } else {
      // The token just taken already belongs to the first statement, so it is given back before
      // block() starts.
      --pos_;
      body = block({"END_PROGRAM"});
    }
  }
  error = error_;
  return error_.empty();
}

// ---- writing

bool assigns(const Block& b, const std::string& x);

// Searches nested branches and the ELSE part too. A statement without ELSE has an empty else_body,
// which answers false.
bool assigns(const Stmt& s, const std::string& x) {
  if (s.kind == Stmt::kAssign) return s.target == x;
  for (const Branch& br : s.branches) {
    if (assigns(br.body, x)) return true;
  }
  return assigns(s.else_body, x);
}

bool assigns(const Block& b, const std::string& x) {
  for (const auto& s : b) {
    if (assigns(*s, x)) return true;
  }
  return false;
}

std::string indent(int d) { return std::string(3 * d, ' '); }

void write_for(std::ostream& out, const Stmt& s, const Var& x, int d, bool top);

void write_block_for(std::ostream& out, const Block& b, const Var& x, int d) {
  bool any = false;
  for (const auto& s : b) {
    if (assigns(*s, x.name)) {
      write_for(out, *s, x, d, false);
      any = true;
    }
  }
  // A branch that does not touch the variable still gets a line that keeps its value. It is
  // indented one step less than an assignment would be, level with the if.
  if (!any) out << indent(d - 1) << x.name << " = " << x.name << "\n";
}

// Writes the statement as seen by one variable: all conditions are kept, but the bodies are
// reduced to what assigns x.
void write_for(std::ostream& out, const Stmt& s, const Var& x, int d, bool top) {
  if (s.kind == Stmt::kAssign) {
    const char* ctor = x.is_int ? "int" : "bit";
    out << indent(d) << x.name << " = ";
    // The constructor goes round a top-level value that reads a variable. A lone constant is
    // already a constructor call, and nested assignments are written without one.
    if (top && s.value.reads_var) out << ctor << "( " << s.value.text << " )\n";
    else out << s.value.text << "\n";
    return;
  }
  const bool is_case = s.kind == Stmt::kCase;
  for (std::size_t i = 0; i < s.branches.size(); ++i) {
    const char* word = i == 0 ? (is_case ? "if( " : "if ") : (is_case ? "elseif( " : "elseif ");
    out << indent(d) << word << s.branches[i].condition << " then\n";
    write_block_for(out, s.branches[i].body, x, d + 1);
  }
  if (s.has_else) {
    out << indent(d) << "else\n";
    write_block_for(out, s.else_body, x, d + 1);
  }
  out << indent(d) << "end\n";
}

std::string value_text(const Var& v) {
  if (!v.is_int) return "bit( " + std::to_string(v.init & 1) + " )";
  // Keeps the low 16 bits, so a negative start value appears in unsigned form: -1 is written as
  // int( 65535 ).
  return "int( " + std::to_string(v.init & 0xFFFF) + " )";
}

const char* kHeader =
    "-- Thu Dec 31 12:00:00 2026\n"
    "-- **********************************************************\n";

void write_init(std::ostream& out, const std::vector<Var>& vars) {
  out << kHeader << "-- benchmark stand-in generated LUA-Code\n-- Destination PLC: KQ3\n\n"
      << "function init( delta, time )\n   -- Simulation time, time delta etc:\n\n"
      << "   min, sec, ms, us, ns = set_simulation_delta( delta )\n"
      << "   set_simulation_time( time )\n\n"
      << "   signal( \"appclk\", TIMER, SYSTEM )\n   appclk = timer( 500 * ns )\n\n"
      << "   signal( \"POR\", TIMER, SYSTEM )\n   POR = timer( 10 * ns )\n\n"
      << "   signal( \"POR_delayed\", TIMER, SYSTEM )\n   POR_delayed = timer( 100 * ns )\n\n";
  for (const Var& v : vars) {
    out << "   signal( \"" << v.name << "\", " << (v.is_int ? "INT" : "BIT") << ", " << v.section
        << " )\n";
  }
  out << "\n   -- Init values\n";
  for (const Var& v : vars) out << "   " << v.name << " = " << value_text(v) << "\n";
  out << "end\n\n";
}

}  // namespace

bool write_standin(const std::string& source, std::string& lua, std::string& stimulus,
                   std::string& error) {
  std::vector<Var> vars;
  Block body;
  Reader reader(source);
  // On failure lua and stimulus keep what the caller had in them; just error is set.
  if (!reader.read(vars, body, error)) return false;
  std::ostringstream out;
  write_init(out, vars);
  out << "function simulate()\n   POR.POL = HIGH\n   POR.MODE = SINGLE_SHOT\n"
      << "   POR_delayed.POL = HIGH\n   POR_delayed.MODE = SINGLE_SHOT\n\n";
  for (const Var& v : vars) {
    // Inputs get no simulation code, as the stimulus drives them.
    if (v.section == "INPUT") continue;
    for (const auto& s : body) {
      if (assigns(*s, v.name)) {
        write_for(out, *s, v, 1, true);
        break;
      }
    }
  }
  out << "end\n\n";
  lua = out.str();
  std::ostringstream st;
  st << kHeader << "-- benchmark stand-in generated LUA-Stimulus\n-- Destination PLC: KQ3\n\n"
     << "function stimulate( time )\n\n   -- Input variables for stimulus:\n\n";
  for (const Var& v : vars) {
    if (v.section != "INPUT" || v.is_int) continue;
    // The later time is tested first, because the first true branch wins. Each BOOL input is thus
    // 1 up to 5 us, 0 up to 10 us and 1 from then on.
    st << "   if time >= 10 * us then\n      " << v.name << " = bit(1)\n"
       << "   elseif time >= 5 * us then\n      " << v.name << " = bit(0)\n"
       << "   else\n      " << v.name << " = bit(1)\n   end\n\n";
  }
  st << "end\n\n";
  stimulus = st.str();
  return true;
}

}  // namespace bench_sim
