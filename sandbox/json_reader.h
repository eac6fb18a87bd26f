// A small checked reader over nlohmann::json for scenario files: every value
// knows its path ("peds[3].weapon"), is read by type, and an object refuses
// keys nobody asked for, so a misspelt field is an error rather than
// silently ignored. Structures read themselves with from_json(Field, T&).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sandbox::json {

// Thrown with the path of the offending value; parseScenario catches it.
struct ReadError {
    std::string path;
    std::string why;
};

class Field {
  public:
    Field(const nlohmann::json& value, std::string path) : value_(value), path_(std::move(path)) {}

    const nlohmann::json& value() const { return value_; }
    const std::string& path() const { return path_; }
    [[noreturn]] void fail(const std::string& why) const;
    // The value, shortened, for messages.
    std::string shown() const;

    std::int64_t integer(std::int64_t low, std::int64_t high) const;
    double number() const;
    bool boolean() const;
    const std::string& text() const;

    std::size_t size() const;  // of an array
    Field operator[](std::size_t index) const;

  private:
    const nlohmann::json& value_;
    std::string path_;
};

void from_json(const Field& in, std::int32_t& out);
void from_json(const Field& in, float& out);
void from_json(const Field& in, bool& out);
void from_json(const Field& in, std::string& out);

template <typename T>
void from_json(const Field& in, std::vector<T>& out) {
    if (!in.value().is_array()) {
        in.fail("expected an array, got " + in.shown());
    }
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        T item{};
        from_json(in[i], item);
        out.push_back(std::move(item));
    }
}

template <typename T, std::size_t N>
void from_json(const Field& in, std::array<T, N>& out) {
    if (!in.value().is_array() || in.size() != N) {
        in.fail("expected an array of " + std::to_string(N) + " values, got " + in.shown());
    }
    for (std::size_t i = 0; i < N; ++i) {
        from_json(in[i], out[i]);
    }
}

// The fields of one object: each read marks its key as known; finish()
// refuses the others.
class Object {
  public:
    explicit Object(const Field& in);

    template <typename T>
    bool optional(const char* key, T& out) {
        const std::optional<Field> field = find(key);
        if (field) {
            from_json(*field, out);
        }
        return field.has_value();
    }
    template <typename T>
    void required(const char* key, T& out) {
        if (!optional(key, out)) {
            Field(in_.value(), childPath(key)).fail("missing");
        }
    }
    // A whole number within bounds.
    bool optional(const char* key, std::int32_t& out, std::int64_t low, std::int64_t high);
    // The object's value for `key`, if there is one, marked as known.
    std::optional<Field> find(const char* key);
    // Every key with its value (for maps such as rounds by ammunition type).
    std::vector<std::pair<std::string, Field>> entries() const;

    std::string childPath(const std::string& key) const;
    void finish() const;

  private:
    Field in_;
    std::vector<std::string> known_;
};

}  // namespace sandbox::json
