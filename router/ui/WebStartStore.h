#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::ui {

// The persistent store of the web-start variant: named entries, one file
// each, in a folder of the user's data folder. A new entry asks the store
// for GRANTED_BYTES; a store that grants less refuses it, and no entry grows
// beyond what was granted. Names that would leave the folder (a separator,
// "." or "..", an empty name) are refused by every operation. Writes go to a
// temporary file renamed on success.
class WebStartStore {
public:
    static constexpr std::size_t GRANTED_BYTES = 100000;
    // The suffix of the program's own stored files (the interface settings).
    static constexpr std::string_view STORED_SUFFIX = ".marrowick";

    explicit WebStartStore(std::filesystem::path folder, std::size_t grantedBytes = GRANTED_BYTES);
    // The store of this user: "webstart" in the application's data folder.
    static WebStartStore local();
    // The store in the folder; the user's own for an empty folder.
    static WebStartStore at(const std::filesystem::path& folder);

    static bool isSafeName(std::string_view name);

    // The names of the entries, sorted; empty when the folder is missing.
    std::vector<std::string> names() const;
    // Every entry whose name ends with the suffix; with a question only those
    // answered yes. True when at least one was deleted.
    bool deleteStoredFiles(std::string_view suffix, const std::function<bool(const std::string&)>& question) const;
    // The entry's contents; none without such an entry or for an unsafe name.
    std::unique_ptr<std::istream> openStoredFile(std::string_view name) const;
    // Replaces the entry's contents with what write gives (creating it when
    // the store grants enough); false when refused or not written.
    bool writeStoredFile(std::string_view name, const std::function<bool(std::ostream&)>& write) const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::size_t grantedBytes_;
};

} // namespace marrowick::ui
