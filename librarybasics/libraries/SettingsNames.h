#pragma once

// Names of the settings sections and values of the library configuration.
namespace settings {
inline constexpr const char* kLibraries = "Libraries";
inline constexpr const char* kDisabledFiles = "DisabledFiles";
inline constexpr const char* kCurrent = "Current";
inline constexpr const char* kCurrentLibrary = "Current Library";
inline constexpr const char* kCloseOnEdit = "CloseOnEdit";
inline constexpr const char* kFloatingManager = "FloatingManager";
inline constexpr const char* kPartBrowserCategories = "Libraries\\PartBrowserCategories";
inline constexpr const char* kPartCategory = "Libraries\\PartCategory";

// File type numbers of the file lists that are not library kinds.
inline constexpr int kFormatFileType = 3;
inline constexpr int kMacroFileType = 28;
inline constexpr int kSTEPInFileType = 30;
inline constexpr int kScriptFileType = 31;
} // namespace settings
