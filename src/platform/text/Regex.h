#pragma once
// A Unicode regular expression (ICU syntax, close to .NET's: \w is any word character). Every match runs
// under a work limit so a hostile pattern or text cannot hang the frame: hitting it is an Error that
// the caller sees, never a silent "no match".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

class Regex {
public:
    struct Options {
        bool ignoreCase{false};
        // Match-engine steps (roughly milliseconds) before a match gives up; 0 means no limit.
        int timeLimit{200};
        // Bytes of backtracking stack a match may use.
        int stackLimit{1 << 20};
    };

    enum class Status { Match, NoMatch, Error };

    struct Match {
        std::size_t offset{0};  // byte offset in the UTF-8 text
        std::string text;
    };

    struct Matches {
        Status status{Status::NoMatch};  // Match when at least one was found
        std::vector<Match> matches;
        std::string error;
    };

    struct Replaced {
        Status status{Status::NoMatch};  // Match when at least one replacement was made
        std::string text;                // the input unchanged on NoMatch and Error
        std::string error;
    };

    explicit Regex(std::string_view pattern);
    Regex(std::string_view pattern, Options options);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    bool IsValid() const { return m_impl != nullptr; }
    // Why the pattern did not compile (empty when it did).
    const std::string& CompileError() const { return m_compileError; }

    Status Search(std::string_view text) const;
    Matches FindAll(std::string_view text) const;
    // Replaces every match; `replacement` is literal text.
    Replaced ReplaceAll(std::string_view text, std::string_view replacement) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    Options m_options;
    std::string m_compileError;
};

}  // namespace engine::text
