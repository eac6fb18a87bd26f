/*
 * Reads JSON values by type and turns a mismatch into a ReadError that carries the value's path.
 * from_json converts a Field through its checked readers, while Object hands out the Fields of its
 * keys and remembers which were asked for. finish() belongs after the last lookup, as it refuses
 * the keys not asked for by then. Fields only refer to the parsed document, which must outlive
 * them.
 */
#include "sandbox/json_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sandbox::json {

void Field::fail(const std::string& why) const {
    throw ReadError{path_, why};
}

std::string Field::shown() const {
    // Dumped on one line; invalid UTF-8 is replaced, where the default handler would throw.
    std::string text = value_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return text;
}

std::int64_t Field::integer(std::int64_t low, std::int64_t high) const {
    // 3.0 is refused as well, since the parser stores it as a floating-point number.
    if (!value_.is_number_integer()) {
        fail("expected a whole number, got " + shown());
    }
    // Compared unsigned first: 18446744073709551615 read as a signed number would be -1 and could
    // pass the bounds below.
    if (value_.is_number_unsigned() &&
        value_.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
        fail("must be at most " + std::to_string(high) + ", got " + shown());
    }
    const auto number = value_.get<std::int64_t>();
    if (number < low || number > high) {
        fail("must be between " + std::to_string(low) + " and " + std::to_string(high) + ", got " +
             shown());
    }
    return number;
}

double Field::number() const {
    if (!value_.is_number()) {
        fail("expected a number, got " + shown());
    }
    return value_.get<double>();
}

bool Field::boolean() const {
    if (!value_.is_boolean()) {
        fail("expected true or false, got " + shown());
    }
    return value_.get<bool>();
}

const std::string& Field::text() const {
    if (!value_.is_string()) {
        fail("expected a string, got " + shown());
    }
    return value_.get_ref<const std::string&>();
}

std::size_t Field::size() const {
    // A lone number or string has size 1, so callers check for an array first.
    return value_.size();
}

Field Field::operator[](std::size_t index) const {
    // The index is not checked here and must be below size().
    return Field(value_[index], path_ + "[" + std::to_string(index) + "]");
}

void from_json(const Field& in, std::int32_t& out) {
    out = static_cast<std::int32_t>(in.integer(std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

void from_json(const Field& in, float& out) {
    const double number = in.number();
    // 1e300 is finite as a double but beyond float, and converting it would be undefined.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        in.fail("is out of range, got " + in.shown());
    }
    out = static_cast<float>(number);
}

void from_json(const Field& in, bool& out) {
    out = in.boolean();
}

void from_json(const Field& in, std::string& out) {
    out = in.text();
}

Object::Object(const Field& in) : in_(in) {
    if (!in.value().is_object()) {
        in.fail("expected an object, got " + in.shown());
    }
}

std::string Object::childPath(const std::string& key) const {
    // The root's path is empty, so its keys get no leading dot.
    return in_.path().empty() ? key : in_.path() + "." + key;
}

std::optional<Field> Object::find(const char* key) {
    // Noted even if the key is absent, so finish() can list it among the known names.
    known_.emplace_back(key);
    const auto found = in_.value().find(key);
    if (found == in_.value().end()) {
        return std::nullopt;
    }
    return Field(*found, childPath(key));
}

bool Object::optional(const char* key, std::int32_t& out, std::int64_t low, std::int64_t high) {
    const std::optional<Field> field = find(key);
    if (field) {
        // The bounds must lie within 32 bits for this cast to keep the value. Without the key,
        // `out` keeps its default.
        out = static_cast<std::int32_t>(field->integer(low, high));
    }
    return field.has_value();
}

std::vector<std::pair<std::string, Field>> Object::entries() const {
    std::vector<std::pair<std::string, Field>> out;
    for (const auto& [key, value] : in_.value().items()) {
        // Marks no key as known, so finish() would still refuse these.
        out.emplace_back(key, Field(value, childPath(key)));
    }
    return out;
}

void Object::finish() const {
    for (const auto& [key, value] : in_.value().items()) {
        // Stops at the first key not asked for.
        if (std::find(known_.begin(), known_.end(), key) == known_.end()) {
            std::string names;
            for (const std::string& name : known_) {
                names += (names.empty() ? "" : ", ") + name;
            }
            throw ReadError{childPath(key), "unknown field (known: " + names + ")"};
        }
    }
}

}  // namespace sandbox::json
