// Lists over random folder trees with random disabled files and folders,
// each compared with a plain walk of the file system written here.

#include "LibraryFixture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

class RandomTrees : public LibraryFixture {
protected:
    struct Tree {
        std::vector<std::string> folders;         // stored order, as stored
        std::set<std::string> disabledFolders;    // plain paths
        std::set<std::string> disabledFiles;      // plain paths
        std::string settings;                     // the settings file's text
    };

    // Folders with files of mixed-case extensions; some folders missing,
    // some given twice or with a closing backslash; random files and folders
    // disabled, in the slash or the backslash spelling.
    Tree Make(std::mt19937& random) {
        const char* extensions[] = {".psl", ".PSL", ".Psl", ".ssl", ".stp", ".STEP", ".txt", ""};
        const char* letters = "abcXYZ_-1";
        Tree tree;
        std::string disabledFiles;
        std::string disabledFolders;
        int folderCount = std::uniform_int_distribution<int>(1, 8)(random);
        for (int f = 0; f < folderCount; ++f) {
            std::string folder = Path("t/f" + std::to_string(f));
            int kind = std::uniform_int_distribution<int>(0, 9)(random);
            if (kind > 0) fs::create_directories(folder);
            int files = kind > 0 ? std::uniform_int_distribution<int>(0, 12)(random) : 0;
            for (int i = 0; i < files; ++i) {
                std::string name;
                int length = std::uniform_int_distribution<int>(1, 5)(random);
                for (int k = 0; k < length; ++k) name += letters[std::uniform_int_distribution<int>(0, 8)(random)];
                name += extensions[std::uniform_int_distribution<int>(0, 7)(random)];
                std::string path = folder + "/" + name;
                ScratchFolder::WriteFile(path, "");
                if (std::uniform_int_distribution<int>(0, 5)(random) == 0) {
                    // Files that differ only in case are one settings name.
                    tree.disabledFiles.insert(path);
                    std::string spelled = path;
                    if (random() % 2) std::replace(spelled.begin(), spelled.end(), '/', '\\');
                    disabledFiles += spelled + "=1\n";
                }
            }
            if (kind == 1) fs::create_directories(folder + "/sub.psl");
            std::string stored = folder;
            if (random() % 3 == 0) stored += "\\";
            tree.folders.push_back(stored);
            if (random() % 5 == 0) tree.folders.push_back(folder);
            if (random() % 4 == 0) {
                tree.disabledFolders.insert(folder);
                disabledFolders += stored + "=1\n";
            }
        }
        // Written at once: one settings write per change would be slow.
        std::string folders = "Count=" + std::to_string(tree.folders.size()) + "\n";
        for (std::size_t i = 0; i < tree.folders.size(); ++i)
            folders += "Dir" + std::to_string(i) + "=" + tree.folders[i] + "\n";
        tree.settings = "[DisabledFiles]\n" + disabledFiles + "[DisabledFolders_Libraries]\n" + disabledFolders +
                        "[DisabledFolders_STEPModels]\n" + disabledFolders + "[Libraries\\Directories]\n" + folders +
                        "[Libraries\\STEPModels]\n" + folders;
        return tree;
    }

    // The plain walk: each folder once, in stored order; regular files whose
    // lower-case extension is one of those asked for, in case-blind name order.
    static std::vector<std::string> Walk(const Tree& tree, const std::set<std::string>& extensions) {
        std::vector<std::string> files;
        std::set<std::string> seen;
        std::set<std::string> disabledFiles;
        for (const std::string& f : tree.disabledFiles) disabledFiles.insert(Lower(f));
        for (std::string folder : tree.folders) {
            std::replace(folder.begin(), folder.end(), '\\', '/');
            while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
            if (!seen.insert(folder).second || tree.disabledFolders.count(folder) || !fs::is_directory(folder)) continue;
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (!entry.is_regular_file()) continue;
                std::string extension = Lower(entry.path().extension().string());
                if (extensions.count(extension)) names.push_back(entry.path().filename().string());
            }
            std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
                return Lower(a) != Lower(b) ? Lower(a) < Lower(b) : a < b;
            });
            for (const std::string& name : names)
                if (!disabledFiles.count(Lower(folder + "/" + name))) files.push_back(folder + "/" + name);
        }
        return files;
    }
};

TEST_F(RandomTrees, ListsMatchAPlainWalk) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::cout << "[ seed ] " << seed << "\n";
        fs::remove_all(Path("t"));
        std::mt19937 random(seed);
        Tree tree = Make(random);
        // A new file each time, so the settings are seen to have changed.
        std::string settings = Path("settings" + std::to_string(seed) + ".ini");
        ScratchFolder::WriteFile(settings, tree.settings);
        CRegistry::SetStorePath(CString(settings));
        EXPECT_EQ(Files(CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary))), Walk(tree, {".psl"}));
        EXPECT_EQ(Files(CLibraryInfo::GetSTEPModelList()), Walk(tree, {".stp", ".step"}));
        for (const std::string& file : Files(CLibraryInfo::GetSTEPModelList()))
            EXPECT_TRUE(CLibraryInfo::IsFileEnabled(CString(file))) << file;
    }
}

} // namespace
