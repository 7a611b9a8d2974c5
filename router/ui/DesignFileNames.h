#pragma once

#include <string>
#include <string_view>

namespace marrowick::ui {

// The names of the files that go with a design file, fixed for calling
// programs: the snapshot, the routing result and the rule set next to the
// design, and the progress, stop-marker and intermediate result files of a
// run driven by a calling program.
//
// F, the design's short name, is the design file's name up to its first
// extension separator; a name whose first piece is empty (".dsn", "...") is
// its own short name, so that no derived file loses its name. The progress,
// stop-marker and intermediate files take the design's whole path without its
// last extension, the extension being taken from the file name alone.
class DesignFileNames {
public:
    static constexpr char EXTENSION_SEPARATOR = '.';
    static constexpr std::string_view DESIGN_EXTENSION = "dsn";
    static constexpr std::string_view SNAPSHOT_EXTENSION = "mrb";
    static constexpr std::string_view SNAPSHOT_INFIX = "";
    static constexpr std::string_view RESULT_SUFFIX = ".ses";
    static constexpr std::string_view SCRIPT_SUFFIX = ".scr";
    static constexpr std::string_view RULES_SUFFIX = ".rules";
    static constexpr std::string_view PROGRESS_SUFFIX = ".progress";
    static constexpr std::string_view STOP_SUFFIX = ".stop";
    static constexpr std::string_view INTERMEDIATE_RESULT_NAME = "_pass.ses";

    // The name without its last extension: the part before the last
    // separator when that stands neither first nor last; else the name.
    static std::string baseName(std::string_view name);
    // The path without its folder's last component: the part before the last
    // '/' or '\' when that stands neither first nor last; else the path.
    static std::string directoryOf(std::string_view path);
    // The file name of a path (after the last '/' or '\').
    static std::string fileName(std::string_view path);
    // The path without the last extension of its file name: a dot in a
    // folder name is no extension.
    static std::string pathBase(std::string_view path);
    // F of the file name.
    static std::string shortName(std::string_view name);
    // The last piece of the name split at every separator, in lower case.
    static std::string extensionOf(std::string_view name);
    static bool isSnapshotName(std::string_view name) { return extensionOf(name) == SNAPSHOT_EXTENSION; }

    // The files of the design at `designPath`.
    explicit DesignFileNames(std::string designPath);

    const std::string& designPath() const { return designPath_; }
    // The folder the design lies in ("." for a bare name).
    const std::string& directory() const { return directory_; }
    std::string resultFile() const { return inDirectory(shortName_ + std::string(RESULT_SUFFIX)); }
    std::string scriptFile() const { return inDirectory(shortName_ + std::string(SCRIPT_SUFFIX)); }
    std::string rulesFile() const { return inDirectory(shortName_ + std::string(RULES_SUFFIX)); }
    // A snapshot is saved onto itself; any other design beside it.
    std::string snapshotFile() const;
    std::string progressFile() const { return pathBase_ + std::string(PROGRESS_SUFFIX); }
    std::string stopFile() const { return pathBase_ + std::string(STOP_SUFFIX); }
    std::string intermediateResultFile() const { return pathBase_ + std::string(INTERMEDIATE_RESULT_NAME); }
    // pathBase + the text.
    std::string withSuffix(std::string_view text) const { return pathBase_ + std::string(text); }
    const std::string& shortName() const { return shortName_; }

private:
    std::string inDirectory(const std::string& name) const;

    std::string designPath_;
    std::string directory_;
    std::string shortName_;
    std::string pathBase_;
};

} // namespace marrowick::ui
