#include "platform/sceneio/JsonText.h"

#include <algorithm>
#include <vector>

#include "platform/log/Log.h"

namespace ember {

namespace {

using Json = nlohmann::json;
using DomParser = nlohmann::detail::json_sax_dom_parser<Json>;

// Builds the value as the library's own parser does, but keeps every fault as text instead of
// throwing, stops at the nesting limit, and remembers where in the value it is (keys and list
// positions) so that a number it cannot hold is reported with the field it belongs to.
class LocatingParser : public DomParser {
  public:
    explicit LocatingParser(Json& root) : DomParser(root, /*allow_exceptions_=*/false) {}

    bool null() { return Value() && DomParser::null(); }
    bool boolean(bool v) { return Value() && DomParser::boolean(v); }
    bool number_integer(number_integer_t v) { return Value() && DomParser::number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return Value() && DomParser::number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) {
        return Value() && DomParser::number_float(v, s);
    }
    bool string(string_t& v) { return Value() && DomParser::string(v); }
    bool binary(binary_t& v) { return Value() && DomParser::binary(v); }
    bool start_object(std::size_t n) { return Open(false) && DomParser::start_object(n); }
    bool start_array(std::size_t n) { return Open(true) && DomParser::start_array(n); }
    bool end_object() {
        path_.pop_back();
        return DomParser::end_object();
    }
    bool end_array() {
        path_.pop_back();
        return DomParser::end_array();
    }
    bool key(string_t& k) {
        path_.back().key = k;
        return DomParser::key(k);
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        DomParser::parse_error(position, token, ex);
        failure_ = ex.id == 406 ? Failure::Overflow : Failure::Syntax;
        position_ = position;
        token_ = token;
        message_ = ex.what();
        return false;
    }

    enum class Failure { None, Syntax, Overflow, TooDeep };
    Failure failure() const { return failure_; }
    std::size_t position() const { return position_; }
    const std::string& token() const { return token_; }
    const std::string& message() const { return message_; }

    // Where the parser is: objects[2].components[0].delay
    std::string Where() const {
        std::string out;
        for (const Level& l : path_) {
            if (l.array) {
                out += "[" + std::to_string(l.count > 0 ? l.count - 1 : 0) + "]";
            } else if (!l.key.empty()) {
                if (!out.empty()) out += ".";
                out += l.key;
            }
        }
        return out;
    }

    // The number that did not fit is the next element of the innermost list.
    void CountPendingElement() {
        if (!path_.empty() && path_.back().array) ++path_.back().count;
    }

  private:
    struct Level {
        bool array = false;
        std::size_t count = 0;  // elements of a list seen so far
        std::string key;        // the current key of an object
    };

    bool Value() {
        CountPendingElement();
        return true;
    }
    bool Open(bool array) {
        Value();
        if (path_.size() >= static_cast<std::size_t>(JsonText::kMaxDepth)) {
            failure_ = Failure::TooDeep;
            return false;
        }
        path_.push_back({array, 0, {}});
        return true;
    }

    std::vector<Level> path_;
    Failure failure_ = Failure::None;
    std::size_t position_ = 0;
    std::string token_;
    std::string message_;
};

// Line and column (both from 1) of byte `offset` of `text`.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return {line, offset - lineStart + 1};
}

}  // namespace

bool JsonText::Parse(std::string_view text, const std::string& name, Json& out, std::string& error) {
    LocatingParser parser(out);
    bool ok = Json::sax_parse(text.begin(), text.end(), &parser, nlohmann::detail::input_format_t::json,
                              /*strict=*/true, /*ignore_comments=*/true);
    if (ok && parser.failure() == LocatingParser::Failure::None) return true;
    out = Json();
    switch (parser.failure()) {
        case LocatingParser::Failure::TooDeep:
            error = name + ": values nested deeper than " + std::to_string(kMaxDepth) + " levels";
            break;
        case LocatingParser::Failure::Overflow: {
            // The position is just past the number.
            std::size_t start = parser.position() >= parser.token().size()
                                    ? parser.position() - parser.token().size()
                                    : parser.position();
            auto [line, column] = LineAndColumn(text, start);
            parser.CountPendingElement();
            std::string where = parser.Where();
            error = name + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                    ": number " + parser.token() + " is too large" +
                    (where.empty() ? "" : " (" + where + ")");
            break;
        }
        default: {
            // "[json.exception.parse_error.101] parse error at line 2, ..." -> "parse error at line 2, ..."
            const std::string& what = parser.message();
            auto at = what.find("parse error");
            error = name + ": malformed JSON: " + (at == std::string::npos ? what : what.substr(at));
            break;
        }
    }
    error = Log::Printable(error);
    return false;
}

}  // namespace ember
