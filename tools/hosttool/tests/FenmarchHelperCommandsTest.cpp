/*
 * Drives the fenmarch colour-bands and bridge commands from one table and compares what they
 * print. Each row holds a command line, the exit code it must give and the text to match. A single
 * test walks the table, taking the code to decide whether that text is matched against out or err.
 */
#include "tools/hosttool/tests/ToolRun.h"

#include <gtest/gtest.h>

namespace marrowick::hosttool {
namespace {

// A new case needs just a new row; label names it in the failure output.
struct CommandCase {
    const char* label;
    std::vector<std::string> args;
    // kDone means the command could be answered, even when the JSON says "result":false, as for a
    // capacitor or a plug-in that cannot be loaded. kBadInput is for command lines that are
    // refused, such as a missing value or an unknown bridge.
    int code;
    const char* out; // the whole line of JSON, or the start of the message on err
};

// The JSON is compared as text, so key order and the lack of spaces count. DunsmereEntryAll
// appears twice: with a valid integer it reports the plug-in that cannot be loaded, with 1.5 the
// bad value is reported instead.
const CommandCase kCases[] = {
    {"four bands", {"fenmarch", "colour-bands", "--name", "R1", "--value", "4k7"}, kDone,
     R"({"result":true,"bands":["0x0000FFFF","0x00D30094","0x000000FF","0xFFFFFFFF","0x0000D7FF"]})"},
    {"five bands, 1 %", {"fenmarch", "colour-bands", "--name", "R1", "--value", "4k7", "--tolerance", "1", "--five"},
     kDone, R"({"result":true,"bands":["0x0000FFFF","0x00D30094","0x00000000","0x00004080","0xFFFFFFFF","0x00004080"]})"},
    {"no code for a capacitor", {"fenmarch", "colour-bands", "--name", "C1", "--value", "100n"}, kDone,
     R"({"result":false,"bands":[]})"},
    {"4u7 inductor", {"fenmarch", "colour-bands", "--name", "L1", "--value", "4u7"}, kDone,
     R"({"result":false,"bands":[]})"},
    {"missing value", {"fenmarch", "colour-bands", "--name", "R1"}, kBadInput, "hosttool fenmarch: colour-bands needs"},
    {"unknown option", {"fenmarch", "colour-bands", "--name", "R1", "--value", "1k", "--six"}, kBadInput,
     "hosttool fenmarch: unknown option --six"},
    // No stand-in plug-in lies on the loader's path of the test.
    {"a missing plug-in", {"fenmarch", "bridge", "DunsmereEntryAll", "0x123456789abcdef0"}, kDone,
     R"({"result":false,"error":"libdunsmere.so: cannot open shared object file: No such file or directory"})"},
    {"a schematic for Velbrook", {"fenmarch", "bridge", "VelbrookEntryAllNets", "--design", "scm", "1", "0"}, kDone,
     R"({"result":false,"error":"The design is not a board design."})"},
    {"no design for Oskerby", {"fenmarch", "bridge", "OskerbyEntryAllNets", "--design", "none", "1"}, kDone,
     R"({"result":0,"error":"The design is neither a board nor a schematic design."})"},
    {"a valid design", {"fenmarch", "bridge", "OskerbyIsValidDesign", "--design", "scm"}, kDone,
     R"({"result":true,"error":""})"},
    {"an unknown bridge", {"fenmarch", "bridge", "RouteEverything"}, kBadInput,
     "hosttool fenmarch: no bridge named RouteEverything"},
    {"too few values", {"fenmarch", "bridge", "OskerbyEntrySketchRoute", "1", "2"}, kBadInput,
     "hosttool fenmarch: OskerbyEntrySketchRoute takes 12 values"},
    {"a value that is no integer", {"fenmarch", "bridge", "DunsmereEntryAll", "1.5"}, kBadInput,
     "hosttool fenmarch: not a 64-bit integer: 1.5"},
    {"an unknown design", {"fenmarch", "bridge", "OskerbyEntryAllNets", "--design", "sym", "1"}, kBadInput,
     "hosttool fenmarch: --design takes"},
};

TEST(FenmarchHelperCommands, ColourBandsAndBridgesFromTheCommandLine) {
    for (const CommandCase& c : kCases) {
        SCOPED_TRACE(c.label);
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        // The tool ends its JSON with a newline that the table leaves out. For errors, rfind from
        // position 0 matches at the start of err alone, so the rest of the message may change
        // freely.
        if (c.code == kDone) EXPECT_EQ(run.out, std::string(c.out) + "\n");
        else EXPECT_EQ(run.err.rfind(c.out, 0), 0u) << run.err;
    }
}

} // namespace
} // namespace marrowick::hosttool
