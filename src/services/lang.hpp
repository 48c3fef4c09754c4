#pragma once
// The two languages of every player text. Callers pass both forms to `t`; nothing stores or looks
// up translations. The language is read again on every call from the `language` setting of the
// global GameSettings; with no settings service every text is Thai. A source set here (tools,
// tests) takes the place of the settings.
#include <functional>
#include <string>
#include <string_view>

namespace torlune::services {

class Lang {
public:
    using Source = std::function<std::string()>;

    Lang() = delete;

    // "th", "en", ... as the setting holds it; "th" when no source is installed.
    static std::string code();
    // True exactly when code() is "th".
    static bool is_thai();
    // The Thai text when is_thai(), else the English one (for every other code).
    static std::string t(std::string_view english, std::string_view thai);

    // Overrides where the code comes from; an empty source goes back to the settings.
    static void set_source(Source source);
};

}  // namespace torlune::services
