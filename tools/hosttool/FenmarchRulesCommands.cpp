// hosttool fenmarch diff-pairs: a board in the JSON host form read into the
// data model; for every differential pair whose four pads are known, the
// route lengths and coupled lengths of CalculateDiffPairLengths and the
// tracks MarkDiffPairPaths marks for each net:
// {"pairs": [{"nets": [a, b], "lengths": [first, first coupled, second,
// second coupled], "tracks": [["track:4", ...], [...]]}]}, tracks by their
// index in the design form's "tracks".

#include "tools/hosttool/FenmarchRulesCommands.h"

#include "tools/hosttool/CommandGroups.h"
#include "tools/hosttool/FenmarchClearanceCommands.h"

#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CWorkspace.h"

#include <ostream>

namespace marrowick::hosttool {

namespace {

using Json = CHostJsonDocument::Json;

struct RuleExports {
    void (*lengths)(CDesign*, CDifferentialPair*, long&, long&, long&, long&) = nullptr;
    void (*markPaths)(CDifferentialPair*, int, CPad*, CPad*, int, CPad*, CPad*) = nullptr;

    bool Resolve(const HostLibrary& library) {
        lengths = library.Export<decltype(lengths)>("_Z24CalculateDiffPairLengthsP7CDesignP17CDifferentialPairRlS3_S3_S3_");
        markPaths = library.Export<decltype(markPaths)>("_Z17MarkDiffPairPathsP17CDifferentialPairiP4CPadS2_iS2_S2_");
        return lengths && markPaths;
    }
};

// A workspace slot for the command, freed on every way out.
struct CommandSlot {
    int slot = CWorkspace::Allocate();
    ~CommandSlot() { CWorkspace::Free(slot); }
};

std::string NetName(const CNet* net) {
    return net ? std::string(static_cast<const char*>(net->GetName())) : std::string();
}

} // namespace

int RunDiffPairs(const std::vector<std::string>& args, HostStreams& streams) {
    if (args.size() != 1) return Usage(FenmarchGroup(), streams);
    FenmarchBoard<RuleExports> board;
    if (const int code = board.Open(args[0], streams); code != kDone) return code;
    CPcbItems& items = board.design.PcbItems();
    Json pairs = Json::array();
    for (const auto& p : items.DifferentialPairs()) {
        CPad *p1, *q1, *p2, *q2;
        if (!p->GetPads(p1, q1, p2, q2)) continue;
        long lengths[4] = {0, 0, 0, 0};
        board.exports.lengths(&board.design, p.get(), lengths[0], lengths[1], lengths[2], lengths[3]);
        CommandSlot first, second;
        board.exports.markPaths(p.get(), first.slot, p1, q1, second.slot, p2, q2);
        Json tracks = Json::array();
        for (const CommandSlot* slot : {&first, &second}) {
            Json ids = Json::array();
            for (std::size_t i = 0; i < items.Tracks().size(); ++i)
                if (items.Tracks()[i]->Workspace().HasValue(slot->slot)) ids.push_back("track:" + std::to_string(i));
            tracks.push_back(std::move(ids));
        }
        pairs.push_back(Json{{"nets", Json::array({NetName(p->GetFirstNet()), NetName(p->GetSecondNet())})},
                             {"lengths", Json::array({lengths[0], lengths[1], lengths[2], lengths[3]})},
                             {"tracks", std::move(tracks)}});
    }
    Json result = Json::object();
    result["pairs"] = std::move(pairs);
    streams.out << result.dump() << '\n';
    return kDone;
}

} // namespace marrowick::hosttool
