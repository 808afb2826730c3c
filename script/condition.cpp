#include "script/condition.h"

#include <algorithm>
#include <variant>

#include "core/text_codec.h"
#include "deck/script_error.h"
#include "deck/values.h"

namespace fd {

namespace {

enum class Op { less, less_equal, greater, greater_equal, equal, not_equal };

// One word of a condition.
struct Token {
  enum class Kind { word, text, op, open, close };
  Kind kind = Kind::word;
  std::string text;  // a word, or a quoted text unquoted
  Op op = Op::equal;
};

constexpr std::string_view kOperators = "<, <=, >, >=, == or !=";

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_word(char c) {
  return is_blank(c) || c == '(' || c == ')' || c == '<' || c == '>' || c == '=' || c == '!' ||
         c == '"';
}

std::string shown(const Token& t) {
  switch (t.kind) {
    case Token::Kind::text:
      return quote_text(t.text);
    case Token::Kind::open:
      return "(";
    case Token::Kind::close:
      return ")";
    default:
      return t.text;
  }
}

// Splits the condition into words, up to a bare stop word outside parentheses.
struct Lexed {
  std::vector<Token> tokens;
  std::size_t end = 0;  // where the condition ends: the stop word, or the end of the text
};

Lexed lex(std::string_view s, std::span<const std::string_view> stop_words) {
  Lexed out;
  int depth = 0;
  std::size_t i = 0;
  const auto add = [&](Token::Kind kind, std::string text, Op op = Op::equal) {
    out.tokens.push_back(Token{kind, std::move(text), op});
  };
  while (i < s.size()) {
    const char c = s[i];
    const char next = i + 1 < s.size() ? s[i + 1] : '\0';
    if (is_blank(c)) {
      ++i;
    } else if (c == '(' || c == ')') {
      add(c == '(' ? Token::Kind::open : Token::Kind::close, std::string(1, c));
      depth += c == '(' ? 1 : -1;
      ++i;
    } else if (c == '<' || c == '>') {
      const bool with_equal = next == '=';
      const Op op = c == '<' ? (with_equal ? Op::less_equal : Op::less)
                             : (with_equal ? Op::greater_equal : Op::greater);
      const std::size_t n = with_equal ? 2 : 1;
      add(Token::Kind::op, std::string(s.substr(i, n)), op);
      i += n;
    } else if (c == '=' || c == '!') {
      if (next != '=')
        throw ScriptError(c == '=' ? "write == to compare, not =" : "write != or not, not !");
      add(Token::Kind::op, std::string(s.substr(i, 2)), c == '=' ? Op::equal : Op::not_equal);
      i += 2;
    } else if (c == '"') {
      Unquoted u = unquote_text(s.substr(i));
      if (!u.error.empty()) throw ScriptError(u.error);
      add(Token::Kind::text, std::move(u.text));
      i += u.length;
    } else {
      const std::size_t start = i;
      while (i < s.size() && !ends_word(s[i])) ++i;
      // A colour, rgb(R,G,B), is one word with its parentheses.
      if (s.substr(start, i - start) == "rgb" && i < s.size() && s[i] == '(') {
        const std::size_t close = s.find(')', i);
        i = close == std::string_view::npos ? s.size() : close + 1;
      }
      const std::string_view word = s.substr(start, i - start);
      if (depth == 0 && std::find(stop_words.begin(), stop_words.end(), word) != stop_words.end()) {
        out.end = start;
        return out;
      }
      add(Token::Kind::word, std::string(word));
    }
  }
  out.end = s.size();
  return out;
}

bool is_keyword(const Token& t) {
  return t.kind == Token::Kind::word && (t.text == "and" || t.text == "or" || t.text == "not");
}

// What a name is compared with.
using Literal = std::variant<double, std::string, bool, Rgb>;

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
  return false;
}

std::optional<Rgb> colour_from(std::string_view word) {
  if (!word.starts_with("rgb(") || !word.ends_with(")")) return std::nullopt;
  std::string_view inner = word.substr(4, word.size() - 5);
  Rgb c;
  std::uint8_t* parts[] = {&c.r, &c.g, &c.b};
  for (int k = 0; k < 3; ++k) {
    const std::size_t comma = k < 2 ? inner.find(',') : inner.size();
    if (comma == std::string_view::npos) return std::nullopt;
    std::int64_t v = 0;
    const std::string_view digits = inner.substr(0, comma);
    if (digits.empty() || digits.front() == '-' ||
        whole_from_text(digits, v) != NumberProblem::None || v > 255)
      return std::nullopt;
    *parts[k] = static_cast<std::uint8_t>(v);
    inner.remove_prefix(k < 2 ? comma + 1 : comma);
  }
  return c;
}

}  // namespace

struct Condition::Node {
  enum class Kind { all, any, negation, comparison };
  Kind kind = Kind::comparison;
  // all, any: every part, in order (a chain of `and` or `or` is one node, however long);
  // negation: one.
  std::vector<std::unique_ptr<Node>> parts;
  // A comparison: names_[name] op literal.
  std::size_t name = 0;
  Op op = Op::equal;
  Literal literal;
};

namespace {

class Parser {
 public:
  Parser(const std::vector<Token>& tokens, std::vector<NamedValue>& names, Panel& panel)
      : tokens_(tokens), names_(names), panel_(panel) {}

  std::unique_ptr<Condition::Node> whole() {
    if (tokens_.empty()) throw ScriptError("missing condition");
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
    auto first = (this->*part)();
    if (!peek_word(word)) return first;
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->parts.push_back(std::move(first));
    while (take_word(word)) node->parts.push_back((this->*part)());
    return node;
  }

  std::unique_ptr<Node> any_of() { return chain(Node::Kind::any, "or", &Parser::all_of); }
  std::unique_ptr<Node> all_of() { return chain(Node::Kind::all, "and", &Parser::negation); }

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
    if (t == nullptr) throw ScriptError("missing condition after " + after());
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
    if (t->kind == Token::Kind::close || is_keyword(*t))
      throw ScriptError("missing condition before " + shown(*t));
    if (t->kind != Token::Kind::word)
      throw ScriptError("a comparison starts with a name, not " + shown(*t));
    return comparison();
  }

  std::unique_ptr<Node> comparison() {
    if (++comparisons_ > Condition::kMaxComparisons)
      throw ScriptError("a condition holds at most " + std::to_string(Condition::kMaxComparisons) +
                        " comparisons");
    const NamedValue name = find_name(tokens_[next_++].text, panel_);
    const Token* op = peek();
    if (op == nullptr || op->kind != Token::Kind::op)
      throw ScriptError(name.name + " needs a comparison (" + std::string(kOperators) +
                        ") and a value" + (op ? ", not " + shown(*op) : std::string()));
    ++next_;
    const Token* value = peek();
    if (value == nullptr) throw ScriptError("missing value after " + op->text);
    if (value->kind != Token::Kind::word && value->kind != Token::Kind::text)
      throw ScriptError("expected a value after " + op->text + ", not " + shown(*value));
    ++next_;
    auto node = std::make_unique<Node>();
    node->op = op->op;
    node->literal = literal(name, op->op, *value);
    node->name = index_of(name);
    return node;
  }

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
        if (name.field != nullptr) {
          if (const auto* choice = std::get_if<ChoiceField>(&name.field->member)) {
            const auto& texts = choice->texts;
            if (std::find(texts.begin(), texts.end(), value.text) == texts.end())
              throw ScriptError(n + " holds one of " + choice->choices() + ", never " +
                                quote_text(value.text));
          }
        }
        return value.text;
      case ValueKind::flag:
        if (orders(op) || quoted || (value.text != "true" && value.text != "false"))
          throw ScriptError(n + " is a flag: compare it with true or false by == or !=");
        return value.text == "true";
      case ValueKind::colour: {
        const auto colour = quoted ? std::nullopt : colour_from(value.text);
        if (orders(op) || !colour)
          throw ScriptError(n + " is a colour: compare it with rgb(R,G,B) by == or !=");
        return *colour;
      }
    }
    throw ScriptError(n + " cannot be compared");
  }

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
    return op == Op::equal ? same : !same;
  }
  return false;  // no value yet
}

}  // namespace

Condition::Condition() = default;
Condition::Condition(Condition&&) noexcept = default;
Condition& Condition::operator=(Condition&&) noexcept = default;
Condition::~Condition() = default;

Condition Condition::read(std::string_view text, std::span<const std::string_view> stop_words,
                          Panel& panel) {
  const Lexed lexed = lex(text, stop_words);
  Condition c;
  c.root_ = Parser(lexed.tokens, c.names_, panel).whole();
  c.length_ = lexed.end;
  std::string_view written = text.substr(0, lexed.end);
  while (!written.empty() && is_blank(written.front())) written.remove_prefix(1);
  while (!written.empty() && is_blank(written.back())) written.remove_suffix(1);
  c.text_ = written;
  return c;
}

namespace {

// `value(i)` is the value of the condition's name i.
template <class ValueOf>
bool evaluate(const Condition::Node& n, const ValueOf& value) {
  using Kind = Condition::Node::Kind;
  switch (n.kind) {
    case Kind::all:
      return std::all_of(n.parts.begin(), n.parts.end(),
                         [&](const auto& p) { return evaluate(*p, value); });
    case Kind::any:
      return std::any_of(n.parts.begin(), n.parts.end(),
                         [&](const auto& p) { return evaluate(*p, value); });
    case Kind::negation:
      return !evaluate(*n.parts.front(), value);
    case Kind::comparison:
      return compares(value(n.name), n.op, n.literal);
  }
  return false;
}

}  // namespace

bool Condition::holds(Sim& sim) const {
  read_.resize(names_.size());
  for (std::size_t i = 0; i < names_.size(); ++i) read_[i] = names_[i].read(sim);
  return evaluate(*root_, [this](std::size_t i) -> const Value& { return read_[i]; });
}

bool Condition::holds(const std::vector<const Value*>& values) const {
  return evaluate(*root_, [&values](std::size_t i) -> const Value& { return *values[i]; });
}

std::string Condition::values(Sim& sim) const {
  std::string list;
  const std::size_t listed = std::min(names_.size(), kMaxListedNames);
  for (std::size_t i = 0; i < listed; ++i) {
    const Value v = names_[i].read(sim);
    const auto* text = std::get_if<std::string>(&v);
    list += (list.empty() ? "" : ", ") + names_[i].name + "=" +
            (text ? quoted_excerpt(*text) : format_value(v));
  }
  if (listed < names_.size())
    list += " and " + std::to_string(names_.size() - listed) + " more names";
  return list;
}

}  // namespace fd
