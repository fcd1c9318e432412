#include "palette/jsonfront.h"

#include <nlohmann/json.hpp>

namespace foreign {

namespace {

// Palettes nest some four levels; far more is no palette, and is not held.
constexpr int kDeepest = 64;

// nlohmann's events handed on with the depth, the nesting bounded.
class Relay : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit Relay(JsonEvents& events) : m_events(events) {}
    bool null() override { return other(); }
    bool boolean(bool) override { return other(); }
    bool number_integer(number_integer_t value) override { return number(double(value)); }
    bool number_unsigned(number_unsigned_t value) override { return number(double(value)); }
    bool number_float(number_float_t value, const string_t&) override { return number(value); }
    bool string(string_t& value) override {
        m_events.String(m_depth, value);
        return true;
    }
    bool binary(binary_t&) override { return other(); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& key) override {
        m_events.Key(m_depth, key);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        m_reason = "beschädigt: kein lesbares JSON";
        return false;
    }
    const std::string& Reason() const { return m_reason; }

private:
    bool other() {
        m_events.Other(m_depth);
        return true;
    }
    bool number(double value) {
        m_events.Number(m_depth, value);
        return true;
    }
    bool open(bool array) {
        if (++m_depth > kDeepest) {
            m_reason = "beschädigt: zu tief verschachtelt";
            return false;
        }
        m_events.Open(m_depth, array);
        return true;
    }
    bool close() {
        m_events.Close(m_depth--);
        return true;
    }

    JsonEvents& m_events;
    int m_depth = 0;
    std::string m_reason;
};

} // namespace

std::string ParseJson(PaletteBytes bytes, JsonEvents& events) {
    Relay relay(events);
    const char* begin = reinterpret_cast<const char*>(bytes.data());
    const bool whole = nlohmann::json::sax_parse(begin, begin + bytes.size(), &relay,
                                                 nlohmann::json::input_format_t::json,
                                                 /*strict=*/true, /*ignore_comments=*/false);
    if (!whole && relay.Reason().empty())
        return "beschädigt: kein lesbares JSON";
    return relay.Reason();
}

} // namespace foreign
