/*
 * Turns the tokens of a script condition into a tree of all, any, negation and comparison nodes,
 * then evaluates that tree and renders it, and the values it reads, in an instructor's words. read
 * collects tokens from the lexer up to a stop word outside parentheses and hands them to Parser.
 * Parser checks each literal against the kind of value its name holds and stores each distinct
 * name once in names_, so comparisons refer to names by index. holds either reads every name into
 * read_ first or takes the caller's values in the order of names(). words and plain_values walk
 * the same tree and names.
 */
#include "script/condition.h"

#include <algorithm>
#include <charconv>
#include <variant>
#include <vector>

#include "core/name_table.h"
#include "core/text_codec.h"
#include "deck/script_error.h"
#include "deck/values.h"
#include "script/arguments.h"
#include "script/mistakes.h"

namespace fd {

namespace {

// Listed in the message given when a name is not followed by an operator.
constexpr std::string_view kOperators = "<, <=, >, >=, == or !=";

// A keyword where a comparison must start is reported as a missing condition, rather than being
// looked up as a name.
bool is_keyword(const Token& t) { return t.is_word("and") || t.is_word("or") || t.is_word("not"); }

// What a name is compared with.
using Literal = std::variant<double, std::string, bool, Rgb>;

// True for the four ordering operators; flags and colours are refused when this holds, leaving
// them only == and !=.
bool orders(Op op) { return op != Op::equal && op != Op::not_equal; }

template <class T>
bool compare(const T& a, Op op, const T& b) {
  switch (op) {
    case Op::less:
      return a < b;
    case Op::less_equal:
      return a <= b;
    case Op::greater:
      return a > b;
    case Op::greater_equal:
      return a >= b;
    case Op::equal:
      return a == b;
    case Op::not_equal:
      return a != b;
  }
  // Reached only if op holds a value outside the six named operators.
  return false;
}

// Accepts only the whole word "rgb(R,G,B)". For example, "rgb(1,2,3)" has size 10, so inner is
// substr(4, 5) = "1,2,3". Each part must be non-empty, must not start with '-', must read as a
// whole number and must be at most 255; otherwise there is no colour.
std::optional<Rgb> colour_from(std::string_view word) {
  if (!word.starts_with("rgb(") || !word.ends_with(")")) return std::nullopt;
  std::string_view inner = word.substr(4, word.size() - 5);
  Rgb c;
  std::uint8_t* parts[] = {&c.r, &c.g, &c.b};
  for (int k = 0; k < 3; ++k) {
    // The first two parts end at a comma; the third runs to the end of what is left.
    const std::size_t comma = k < 2 ? inner.find(',') : inner.size();
    if (comma == std::string_view::npos) return std::nullopt;
    std::int64_t v = 0;
    const std::string_view digits = inner.substr(0, comma);
    if (digits.empty() || digits.front() == '-' ||
        whole_from_text(digits, v) != NumberProblem::None || v > 255)
      return std::nullopt;
    *parts[k] = static_cast<std::uint8_t>(v);
    // Steps past the comma after the first two parts. The third consumes the rest, leaving inner
    // empty.
    inner.remove_prefix(k < 2 ? comma + 1 : comma);
  }
  return c;
}

}  // namespace

// One node of the parsed tree, owning its parts; parts is empty for a comparison and holds exactly
// one node for a negation.
struct Condition::Node {
  enum class Kind { all, any, negation, comparison };
  Kind kind = Kind::comparison;
  // all, any: every part, in order (a chain of `and` or `or` is one node, however long);
  // negation: one.
  std::vector<std::unique_ptr<Node>> parts;
  // A comparison: names_[name] op literal.
  std::size_t name = 0;
  // Set from the operator token; for flags and colours it is only == or !=.
  Op op = Op::equal;
  // Its alternative always matches the name's kind as checked by Parser::literal: double for
  // number and whole, string for text, bool for flag, Rgb for colour.
  Literal literal;
};

namespace {

// Recursive descent over the tokens with next_ as the cursor: or joins and-chains, and joins
// negations, and not applies to a primary, giving not tighter than and, and and tighter than or. A
// comparison's name is added to the condition's names_ through index_of.
class Parser {
 public:
  Parser(const std::vector<Token>& tokens, std::vector<NamedValue>& names, Panel& panel)
      : tokens_(tokens), names_(names), panel_(panel) {}

  // Throws on an empty condition and on any token left after the outermost or-chain, such as a
  // stray ")" or "a < 1 b < 2".
  std::unique_ptr<Condition::Node> whole() {
    if (tokens_.empty()) throw mistake::missing("condition");
    auto node = any_of();
    if (next_ < tokens_.size()) {
      const Token& t = tokens_[next_];
      if (t.kind == Token::Kind::close) throw ScriptError(") without its (");
      throw ScriptError("expected and, or or the end of the condition after " + after() + ", not " +
                        shown(t));
    }
    return node;
  }

 private:
  using Node = Condition::Node;

  // Null at the end of the tokens; every caller tests for it before using the token.
  const Token* peek() const { return next_ < tokens_.size() ? &tokens_[next_] : nullptr; }
  bool peek_word(std::string_view word) const {
    const Token* t = peek();
    return t != nullptr && t->kind == Token::Kind::word && t->text == word;
  }
  bool take_word(std::string_view word) {
    if (!peek_word(word)) return false;
    ++next_;
    return true;
  }
  // The word before the present one, for messages.
  std::string after() const { return next_ == 0 ? std::string() : shown(tokens_[next_ - 1]); }

  // Parentheses and `not` nest the reading; a line may hold thousands of them.
  static constexpr int kMaxNesting = 100;
  // Counts one level for each `not` and `(` while it is being read, bounding the recursion at
  // kMaxNesting. The destructor lowers the count as each level returns.
  struct Deeper {
    explicit Deeper(int& depth) : depth_(depth) {
      if (++depth_ > kMaxNesting)
        throw ScriptError("nested deeper than " + std::to_string(kMaxNesting) +
                          " parentheses and nots");
    }
    ~Deeper() { --depth_; }
    int& depth_;
  };

  // A chain of parts joined by `word`, as one node.
  std::unique_ptr<Node> chain(Node::Kind kind, std::string_view word,
                              std::unique_ptr<Node> (Parser::*part)()) {
    // A part with no joining word after it is returned as it is, so "a < 1" is a lone comparison.
    // "a < 1 and b < 2 and c < 3" becomes one all node with three parts; every chain node
    // therefore holds at least two parts.
    auto first = (this->*part)();
    if (!peek_word(word)) return first;
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->parts.push_back(std::move(first));
    while (take_word(word)) node->parts.push_back((this->*part)());
    return node;
  }

  // or-chains are built from and-chains, which are built from negations: this nesting sets the
  // precedence.
  std::unique_ptr<Node> any_of() { return chain(Node::Kind::any, "or", &Parser::all_of); }
  std::unique_ptr<Node> all_of() { return chain(Node::Kind::all, "and", &Parser::negation); }

  // "not not x" recurses, each `not` counted by Deeper; without a `not`, reading goes straight to
  // a primary.
  std::unique_ptr<Node> negation() {
    if (!take_word("not")) return primary();
    const Deeper deeper(depth_);
    auto node = std::make_unique<Node>();
    node->kind = Node::Kind::negation;
    node->parts.push_back(negation());
    return node;
  }

  std::unique_ptr<Node> primary() {
    const Token* t = peek();
    if (t == nullptr) throw mistake::missing_after("condition", after());
    // A parenthesis holds a whole or-chain and must end at a close token, or the error names what
    // came instead.
    if (t->kind == Token::Kind::open) {
      const Deeper deeper(depth_);
      ++next_;
      auto node = any_of();
      const Token* close = peek();
      if (close == nullptr) throw ScriptError("( without its )");
      if (close->kind != Token::Kind::close)
        throw ScriptError("expected and, or or ) after " + after() + ", not " + shown(*close));
      ++next_;
      return node;
    }
    // A close token or a keyword here means the comparison itself is missing, as in "a < 1 and )".
    if (t->kind == Token::Kind::close || is_keyword(*t))
      throw ScriptError("missing condition before " + shown(*t));
    if (t->kind != Token::Kind::word)
      throw ScriptError("a comparison starts with a name, not " + shown(*t));
    return comparison();
  }

  std::unique_ptr<Node> comparison() {
    // The count runs over the whole condition, not per nesting level.
    if (++comparisons_ > Condition::kMaxComparisons)
      throw ScriptError("a condition holds at most " + std::to_string(Condition::kMaxComparisons) +
                        " comparisons");
    // The token here is a word, as primary checked before calling.
    const NamedValue name = find_name(tokens_[next_++].text, panel_);
    const Token* op = peek();
    if (op == nullptr || op->kind != Token::Kind::op)
      throw ScriptError(name.name + " needs a comparison (" + std::string(kOperators) +
                        ") and a value" + (op ? ", not " + shown(*op) : std::string()));
    ++next_;
    const Token* value = peek();
    if (value == nullptr) throw mistake::missing_after("value", op->text);
    // A bare word or a quoted text may follow the operator; which one is allowed is decided by
    // literal.
    if (value->kind != Token::Kind::word && value->kind != Token::Kind::text)
      throw ScriptError("expected a value after " + op->text + ", not " + shown(*value));
    ++next_;
    auto node = std::make_unique<Node>();
    node->op = op->op;
    // The literal is checked against the name's kind before the name is entered in names_.
    node->literal = literal(name, op->op, *value);
    node->name = index_of(name);
    return node;
  }

  // Chooses by the kind of value the name holds. Number and whole names are both compared with a
  // double. Only a Malformed problem from number_from_text is refused; any other result goes on to
  // parse_number.
  Literal literal(const NamedValue& name, Op op, const Token& value) const {
    const std::string& n = name.name;
    const bool quoted = value.kind == Token::Kind::text;
    switch (name.kind) {
      case ValueKind::number:
      case ValueKind::whole: {
        double v = 0;
        if (quoted || number_from_text(value.text, v) == NumberProblem::Malformed)
          throw ScriptError(n + " holds a number: compare it with a number, not " + shown(value));
        return parse_number(value.text);
      }
      case ValueKind::text:
        if (!quoted)
          throw ScriptError(n + " holds a text: compare it with a text in double quotes, not " +
                            shown(value));
        // For a choice field, the text must equal one of its texts exactly, so a misspelt mode is
        // refused when the condition is read.
        if (name.field != nullptr) {
          if (const auto* choice = std::get_if<ChoiceField>(&name.field->member)) {
            const auto& texts = choice->texts;
            if (std::find(texts.begin(), texts.end(), value.text) == texts.end())
              throw ScriptError(n + " holds one of " + choice->choices() + ", never " +
                                shown(value));
          }
        }
        return value.text;
      // A flag takes only an unquoted true or false, and only with == or !=.
      case ValueKind::flag:
        if (orders(op) || quoted || (value.text != "true" && value.text != "false"))
          throw ScriptError(n + " is a flag: compare it with true or false by == or !=");
        return value.text == "true";
      case ValueKind::colour: {
        // A quoted text never makes a colour, even if it is written as rgb(...).
        const auto colour = quoted ? std::nullopt : colour_from(value.text);
        if (orders(op) || !colour)
          throw ScriptError(n + " is a colour: compare it with rgb(R,G,B) by == or !=");
        return *colour;
      }
    }
    // Reached only for a value kind not among the cases above.
    throw ScriptError(n + " cannot be compared");
  }

  // A linear search by name, so each name is stored once. "a < 1 and b > 2 and a > 0" gives names
  // a and b with indices 0, 1 and 0, and holds reads a once.
  std::size_t index_of(const NamedValue& name) {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i].name == name.name) return i;
    names_.push_back(name);
    return names_.size() - 1;
  }

  const std::vector<Token>& tokens_;
  std::size_t next_ = 0;
  int depth_ = 0;
  int comparisons_ = 0;
  std::vector<NamedValue>& names_;
  Panel& panel_;
};

// Dispatches on the value's alternative. A whole number is compared as a double, a text is
// compared by string_view ordering, and a colour only by equality. A value with no alternative
// matched gives false under every operator, != included. std::get throws std::bad_variant_access
// if the literal's alternative differs from the one expected.
bool compares(const Value& value, Op op, const Literal& literal) {
  if (const auto* d = std::get_if<double>(&value))
    return compare(*d, op, std::get<double>(literal));
  if (const auto* w = std::get_if<std::int64_t>(&value))
    return compare(static_cast<double>(*w), op, std::get<double>(literal));
  if (const auto* t = std::get_if<std::string>(&value))
    return compare(std::string_view(*t), op, std::string_view(std::get<std::string>(literal)));
  if (const auto* f = std::get_if<bool>(&value)) return compare(*f, op, std::get<bool>(literal));
  if (const auto* c = std::get_if<Rgb>(&value)) {
    const bool same = *c == std::get<Rgb>(literal);
    // Only == and != reach here, as the parser allows no other operator for colours.
    return op == Op::equal ? same : !same;
  }
  return false;  // no value yet
}

}  // namespace

// Defaulted here, where Node is complete, since destroying a unique_ptr<Node> needs the full type.
Condition::Condition() = default;
Condition::Condition(Condition&&) noexcept = default;
Condition& Condition::operator=(Condition&&) noexcept = default;
Condition::~Condition() = default;

Condition Condition::read(Lexer& lexer, std::span<const std::string_view> stop_words,
                          Panel& panel) {
  Condition c;
  // The condition's start in the line; text_ is cut from here.
  const std::size_t begin = lexer.offset();
  std::size_t end = lexer.line().size();
  // Its tokens, up to a bare stop word outside parentheses: what follows is not the condition's.
  std::vector<Token> tokens;
  // Depth counts parentheses, so a stop word inside "(...)" stays part of the condition;
  // unbalanced parentheses are left for the parser to report.
  int depth = 0;
  while (auto t = lexer.next(Lexer::Mode::condition)) {
    if (t->kind == Token::Kind::open) ++depth;
    if (t->kind == Token::Kind::close) --depth;
    if (depth == 0 && t->kind == Token::Kind::word &&
        std::find(stop_words.begin(), stop_words.end(), t->text) != stop_words.end()) {
      // The stop word is taken from the lexer but not from the tokens. end moves to its start, so
      // text_ leaves it out.
      c.stop_word_ = t->text;
      end = t->begin;
      break;
    }
    tokens.push_back(std::move(*t));
  }
  // Parsed before text_ is set, so a malformed condition throws with the lexer already past the
  // tokens it read.
  c.root_ = Parser(tokens, c.names_, panel).whole();
  // The slice from the condition's start to the stop word, or to the line's end, passed through a
  // fresh Lexer for its rest.
  c.text_ = Lexer(lexer.line().substr(begin, end - begin)).rest();
  return c;
}

namespace {

// `value(i)` is the value of the condition's name i.
template <class ValueOf>
bool evaluate(const Condition::Node& n, const ValueOf& value) {
  using Kind = Condition::Node::Kind;
  // all_of and any_of stop at the first part that decides the result, so later comparisons are not
  // evaluated. Chain nodes always hold at least two parts.
  switch (n.kind) {
    case Kind::all:
      return std::all_of(n.parts.begin(), n.parts.end(),
                         [&](const auto& p) { return evaluate(*p, value); });
    case Kind::any:
      return std::any_of(n.parts.begin(), n.parts.end(),
                         [&](const auto& p) { return evaluate(*p, value); });
    case Kind::negation:
      // A negation holds exactly one part.
      return !evaluate(*n.parts.front(), value);
    case Kind::comparison:
      return compares(value(n.name), n.op, n.literal);
  }
  return false;
}

}  // namespace

bool Condition::holds(Sim& sim) const {
  // Every name is read before the tree is evaluated, so each is read once even when
  // short-circuiting skips comparisons or a name appears in several.
  read_.resize(names_.size());
  for (std::size_t i = 0; i < names_.size(); ++i) read_[i] = names_[i].read(sim);
  return evaluate(*root_, [this](std::size_t i) -> const Value& { return read_[i]; });
}

bool Condition::holds(const std::vector<const Value*>& values) const {
  // values must hold a non-null pointer for every index of names(), in that order.
  return evaluate(*root_, [&values](std::size_t i) -> const Value& { return *values[i]; });
}

namespace {

// Used by node_words to recognize a pair of comparisons forming a range.
bool lower_bound(Op op) { return op == Op::greater || op == Op::greater_equal; }
bool upper_bound(Op op) { return op == Op::less || op == Op::less_equal; }

// A number whose reading has a factor other than 1 is converted and worded by amount_words. Other
// numbers are written in fixed notation with their unit. The buffer is long enough for the fixed
// form of any finite double, and a to_chars error falls back to format_value.
std::string literal_words(const Literal& literal, const NamedValue& name) {
  if (const auto* d = std::get_if<double>(&literal)) {
    // A speed held in m/s reads in km/h, as the panel shows it.
    const Reading reading = reading_of(name.name, name.unit);
    if (reading.factor != 1) return amount_words(*d * reading.factor, reading.unit);
    // As a person writes it: 100000, not 1e+05.
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, *d, std::chars_format::fixed);
    const std::string number = end.ec == std::errc{}
                                   ? std::string(text, static_cast<std::size_t>(end.ptr - text))
                                   : format_value(Value{*d});
    return with_unit(number, name.unit);
  }
  if (const auto* t = std::get_if<std::string>(&literal)) return quote_text(*t);
  if (const auto* f = std::get_if<bool>(&literal)) return *f ? "true" : "false";
  return format_value(Value{std::get<Rgb>(literal)});
}

std::string comparison_words(const Condition::Node& n, const NamedValue& name) {
  // A flag reads as what it says: "gear down at the gate", "not stabilized at the gate".
  if (const auto* flag = std::get_if<bool>(&n.literal))
    return (*flag == (n.op == Op::equal) ? "" : "not ") + name.label;
  const bool number = std::holds_alternative<double>(n.literal);
  std::string_view op;
  switch (n.op) {
    case Op::less:
      op = "below";
      break;
    case Op::less_equal:
      op = "at most";
      break;
    case Op::greater:
      op = "above";
      break;
    case Op::greater_equal:
      op = "at least";
      break;
    case Op::equal:
      // An equal text reads with no word between label and value, as in ILS beam "Wiązka aktywna";
      // a number reads "at".
      op = number ? "at" : "";
      break;
    case Op::not_equal:
      op = number ? "not at" : "not";
      break;
  }
  return name.label + " " + (op.empty() ? "" : std::string(op) + " ") +
         literal_words(n.literal, name);
}

// inside asks for parentheses around an and or or part nested in another node or a negation, so "a
// or (b and c)" keeps its grouping in words; comparisons are never bracketed.
std::string node_words(const Condition::Node& n, const std::vector<NamedValue>& names,
                       bool inside) {
  using Kind = Condition::Node::Kind;
  switch (n.kind) {
    case Kind::comparison:
      return comparison_words(n, names[n.name]);
    case Kind::negation: {
      const Condition::Node& part = *n.parts.front();
      return "not " + node_words(part, names, part.kind != Kind::comparison);
    }
    case Kind::all:
    case Kind::any:
      break;
  }
  // A range written as two bounds on one name reads as one: "bank between -15° and 15°".
  if (n.kind == Kind::all && n.parts.size() == 2) {
    const Condition::Node& a = *n.parts[0];
    const Condition::Node& b = *n.parts[1];
    // Either order counts: for "dk <= 15 and dk >= -15", low is the second part and high the
    // first.
    if (a.kind == Kind::comparison && b.kind == Kind::comparison && a.name == b.name &&
        std::holds_alternative<double>(a.literal) && std::holds_alternative<double>(b.literal)) {
      const Condition::Node* low = lower_bound(a.op) && upper_bound(b.op)   ? &a
                                   : lower_bound(b.op) && upper_bound(a.op) ? &b
                                                                            : nullptr;
      if (low != nullptr) {
        const Condition::Node& high = low == &a ? b : a;
        const NamedValue& name = names[a.name];
        return name.label + " between " + literal_words(low->literal, name) + " and " +
               literal_words(high.literal, name);
      }
    }
  }
  const std::string_view joint = n.kind == Kind::all ? " and " : " or ";
  std::string text;
  for (const auto& p : n.parts)
    text += (text.empty() ? "" : std::string(joint)) +
            node_words(*p, names, p->kind != Kind::comparison);
  // Only the outermost chain, called with inside false, is left without parentheses.
  return inside ? "(" + text + ")" : text;
}

// Numbers go through the same reading as literal_words, so a value and its limit read in the same
// unit; a name with no value reads "no value yet".
std::string value_words(const Value& v, const NamedValue& name) {
  const Reading reading = reading_of(name.name, name.unit);
  if (const auto* d = std::get_if<double>(&v))
    return amount_words(*d * reading.factor, reading.unit);
  if (const auto* w = std::get_if<std::int64_t>(&v))
    return amount_words(static_cast<double>(*w) * reading.factor, reading.unit);
  if (std::holds_alternative<std::monostate>(v)) return "no value yet";
  if (const auto* flag = std::get_if<bool>(&v)) return *flag ? "yes" : "no";
  // A text set by a script may be long: the remark shows its start.
  if (const auto* t = std::get_if<std::string>(&v)) return quoted_excerpt(*t);
  return format_value(v);
}

}  // namespace

std::string Condition::words() const { return node_words(*root_, names_, false); }

std::string Condition::plain_values(Sim& sim) const {
  // names_ is never empty, since a condition that was read holds at least one comparison. A single
  // flag reads as "it was" or "it was not", matching how the flag is worded.
  if (names_.size() == 1) {
    const Value v = names_.front().read(sim);
    if (const auto* flag = std::get_if<bool>(&v)) return *flag ? "it was" : "it was not";
    return "it was " + value_words(v, names_.front());
  }
  std::string list;
  // For example, 12 names list the first 10 separated by commas, then " and 2 more names". With 3
  // names the result is "a was 1, b 2 and c 3": " and " comes before the last one only when all
  // are listed.
  const std::size_t listed = std::min(names_.size(), kMaxListedNames);
  for (std::size_t i = 0; i < listed; ++i) {
    const NamedValue& n = names_[i];
    list += (i == 0                                       ? ""
             : i + 1 == listed && listed == names_.size() ? " and "
                                                          : ", ") +
            n.label + (i == 0 ? " was " : " ") + value_words(n.read(sim), n);
  }
  if (listed < names_.size())
    list += " and " + std::to_string(names_.size() - listed) + " more names";
  return list;
}

}  // namespace fd
