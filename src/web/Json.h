#pragma once

// A small JSON writer for what the page reads from the model.

#include <string>
#include <string_view>

class JsonWriter {
public:
    JsonWriter& BeginObject() { return Open('{'); }
    JsonWriter& EndObject() { return Close('}'); }
    JsonWriter& BeginArray() { return Open('['); }
    JsonWriter& EndArray() { return Close(']'); }
    JsonWriter& Key(std::string_view key)
    {
        Separate();
        String(key);
        out_ += ':';
        afterKey_ = true;
        return *this;
    }
    JsonWriter& Value(std::string_view text)
    {
        Separate();
        String(text);
        return *this;
    }
    JsonWriter& Value(const char* text) { return Value(std::string_view(text)); }
    JsonWriter& Value(bool b)
    {
        Separate();
        out_ += b ? "true" : "false";
        return *this;
    }
    JsonWriter& Value(int n)
    {
        Separate();
        out_ += std::to_string(n);
        return *this;
    }
    // A value that is JSON already (what another writer wrote).
    JsonWriter& Raw(std::string_view json)
    {
        Separate();
        out_ += json;
        return *this;
    }
    JsonWriter& Null()
    {
        Separate();
        out_ += "null";
        return *this;
    }
    const std::string& Text() const { return out_; }

private:
    JsonWriter& Open(char c)
    {
        Separate();
        out_ += c;
        first_ = true;
        return *this;
    }
    JsonWriter& Close(char c)
    {
        // Even an empty container counts as an element, so what follows it gets a comma.
        out_ += c;
        first_ = false;
        return *this;
    }
    void Separate()
    {
        // A value after its key takes no comma. In {"a":1,"b":2} only the key b gets one.
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_ && !out_.empty()) out_ += ',';
        first_ = false;
    }
    void String(std::string_view text)
    {
        out_ += '"';
        for (const char c : text) {
            switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    out_ += "\\u00";
                    out_ += hex[(c >> 4) & 0xF];
                    out_ += hex[c & 0xF];
                } else {
                    out_ += c;
                }
            }
        }
        out_ += '"';
    }

    std::string out_;
    bool first_ = true;
    bool afterKey_ = false;
};
