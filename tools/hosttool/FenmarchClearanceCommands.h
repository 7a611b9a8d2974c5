#pragma once

#include "tools/hosttool/HostLibrary.h"
#include "tools/hosttool/HostTool.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLayer.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/PcbDesignForm.h"

#include <memory>
#include <ostream>

#include <string>
#include <vector>

// hosttool fenmarch's clearance subcommands: outlines of the pads, tracks
// and thermal reliefs of a board in the JSON host form, built by the
// library's clearance functions.
namespace marrowick::hosttool {

// Shared by the group's source files (FenmarchCommands.cpp): the group, a
// number to a thousandth, a whole number of the command line within 32 bits.
const CommandGroup* FenmarchGroup();
double Thousandths(double d);
bool ParseLong(const std::string& text, long& value);

// A board of the JSON host form read and the library loaded with the
// exports a command needs (Exports::Resolve), or the exit code why not.
template <class Exports>
struct FenmarchBoard {
    CDesign design;
    std::unique_ptr<HostLibrary> library;
    Exports exports;

    int Open(const std::string& path, HostStreams& streams) {
        std::string error;
        if (!PcbDesignForm::ReadFile(path, design, error)) {
            streams.err << error << '\n';
            return kBadInput;
        }
        library = std::make_unique<HostLibrary>("fenmarch", streams.err);
        if (!library->IsLoaded() || !exports.Resolve(*library)) return kFailed;
        return kDone;
    }

    // The electrical layers in board order, or the one named (none when no
    // layer has the name).
    std::vector<CLayer*> CopperLayers(const std::string& only = {}) {
        std::vector<CLayer*> copper;
        for (CLayer* l : design.PcbItems().OrderedLayers())
            if (l->IsElectrical() && (only.empty() || only == static_cast<const char*>(l->GetName())))
                copper.push_back(l);
        return copper;
    }
};

//   pad-outline DESIGN [--grow N]
int RunPadOutline(const std::vector<std::string>& args, HostStreams& streams);
//   track-outline DESIGN
int RunTrackOutline(const std::vector<std::string>& args, HostStreams& streams);
//   thermal-gaps DESIGN --gap G --spoke W --count N --angle A [--follow]
int RunThermalGaps(const std::vector<std::string>& args, HostStreams& streams);

} // namespace marrowick::hosttool
