#pragma once
// The program's settings: read once at start from the command line ("--key=value" or "--key value")
// and from the environment (KARUVEL_KEY with "-" as "_", upper case). The command line wins over the
// environment, both over the defaults. Every key is declared in Settings.cpp with its default, which
// is the system's given value where it has one. There is no configuration file.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings {
public:
    struct Entry {
        std::string key;
        std::string defaultValue;
        std::string help;
        bool secret{false};  // never printed with its value
    };

    // The process-wide settings, holding the defaults until Load() is called.
    static Settings& Get();

    // Reads the command line and the environment. Returns false and fills *error on an unknown option
    // or a missing value. "--help" sets HelpRequested(). Positional arguments are kept in order.
    bool Load(int argc, const char* const* argv, const char* const* envp, std::string* error);

    bool HelpRequested() const { return m_helpRequested; }
    std::string HelpText() const;
    const std::vector<std::string>& Positional() const { return m_positional; }

    bool IsDeclared(std::string_view key) const;
    // Whether the key was given on the command line or in the environment (or set by Set()).
    bool IsSet(std::string_view key) const;

    // Reading an undeclared key logs an error and gives the empty value.
    std::string GetString(std::string_view key) const;
    long long GetInt(std::string_view key) const;  // the default when the text is not an integer
    double GetDouble(std::string_view key) const;  // the default when the text is not a number
    bool GetBool(std::string_view key) const;      // "1", "true", "yes", "on" are true

    // For tests and for the app's own overrides. Setting an undeclared key logs and does nothing.
    void Set(std::string_view key, std::string value);
    // Back to the defaults: forgets every loaded or set value.
    void Reset();

    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    Settings();
    const Entry* Find(std::string_view key) const;

    std::vector<Entry> m_entries;
    std::map<std::string, std::string, std::less<>> m_values;
    std::vector<std::string> m_positional;
    bool m_helpRequested{false};
};

}  // namespace engine
