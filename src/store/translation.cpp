#include "store/translation.hpp"

#include <libintl.h>

#include <clocale>
#include <cstdlib>

namespace {

constexpr const char* kDomain = "tilepaint";

// The first of the variables that name the messages' locale, as setlocale reads them.
const char* messagesLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return nullptr;
}

}  // namespace

void startTranslation(const std::filesystem::path& localeFolder) {
    if (std::setlocale(LC_MESSAGES, "") == nullptr) {
        // The player's locale is not installed here (a bare container, a minimal system).
        // gettext would then read English, yet its catalogues need no locale data: keep the
        // language by its name.
        const char* wanted = messagesLocaleName();
        const char* language = std::getenv("LANGUAGE");
        if (wanted != nullptr && (language == nullptr || *language == '\0')) {
            setenv("LANGUAGE", wanted, 1);
        }
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    if (!localeFolder.empty()) {
        bindtextdomain(kDomain, localeFolder.c_str());
    }
    // The texts are drawn as UTF-8 whatever the locale's character set.
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
}

const char* tr(const char* english) {
    return dgettext(kDomain, english);
}

std::string tr(const char* english, const std::string& value) {
    std::string text = tr(english);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, value);
    }
    return text;
}
