/*
 * Runs three subcommands that each load a design and write one output file. The design is read
 * into a target first, and a command that also applies a second file opens that one only once the
 * load has succeeded. The actual work then runs as a step whose messages are relayed and whose
 * boolean decides the result. The json argument holds a failure line on each way out that returns
 * false, and the success line otherwise.
 */
#include "tools/boardtool/BoardCommands.h"

#include "router/designfile/DesignTextFile.h"
#include "router/designfile/ReplacingFileWriter.h"
#include "router/designfile/ResultScriptConverter.h"
#include "router/designfile/RuleSetFile.h"
#include "tools/boardtool/DesignLoad.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace marrowick::tools {

namespace {

// Runs the step with the messages relayed; the JSON line says how it went.
bool finish(std::ostream& messages, std::string& json, const std::string& what,
            const std::function<bool()>& step) {
    std::string lastMessage;
    // The step runs inside this call, so the lambdas may capture the caller's locals by reference.
    // A step that fails without leaving a message still gets a reason: "writing the rules" becomes
    // "writing the rules failed".
    const bool ok = DesignLoad::relayed(messages, lastMessage, step);
    json = ok ? DesignLoad::success() : DesignLoad::failure(lastMessage.empty() ? what + " failed" : lastMessage);
    return ok;
}

// Reads the design and opens the file the command applies to it.
bool loadWithInput(const std::string& designPath, designfile::BoardReadTarget& target, const std::string& inputPath,
                   std::ifstream& input, std::string& json, std::ostream& messages) {
    // Loading comes first, so a bad design is the error reported even when the second file is
    // missing too. json is set here only on failure; on success finish() fills it in.
    std::string error;
    if (!DesignLoad::load(designPath, target, error, messages)) {
        json = DesignLoad::failure(error);
        return false;
    }
    input.open(inputPath, std::ios::binary);
    if (!input) {
        json = DesignLoad::failure(inputPath + ": cannot open: " + std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace

std::string BoardCommands::designName(const std::string& designPath) {
    // Only the last suffix goes: "boards/amp.v2.dsn" gives "amp.v2".
    return std::filesystem::path(designPath).stem().string();
}

bool BoardCommands::resultToCommands(const std::string& resultPath, const std::string& designPath,
                                     const std::string& outPath, std::string& json, std::ostream& messages) {
    designfile::BoardReadTarget target;
    std::ifstream result;
    if (!loadWithInput(designPath, target, resultPath, result, json, messages)) return false;
    return finish(messages, json, "the conversion", [&] {
        return designfile::ReplacingFileWriter::write(outPath, [&](std::ostream& out) {
            // The converter's return value passes through the writer to finish(), so a failed
            // conversion fails the command.
            return designfile::ResultScriptConverter::convert(&result, &out, *target.board(), resultPath);
        });
    });
}

bool BoardCommands::rulesWrite(const std::string& designPath, const std::string& rulesPath, std::string& json,
                               std::ostream& messages) {
    designfile::BoardReadTarget target;
    std::string error;
    if (!DesignLoad::load(designPath, target, error, messages)) {
        json = DesignLoad::failure(error);
        return false;
    }
    return finish(messages, json, "writing the rules", [&] {
        return designfile::ReplacingFileWriter::write(rulesPath, [&](std::ostream& out) {
            return designfile::RuleSetFile::write(*target.board(), target.routingJobSettings(), out,
                                                  designName(designPath));
        });
    });
}

bool BoardCommands::rulesRead(const std::string& designPath, const std::string& rulesPath,
                              const std::string& outPath, std::string& json, std::ostream& messages) {
    designfile::BoardReadTarget target;
    std::ifstream rules;
    if (!loadWithInput(designPath, target, rulesPath, rules, json, messages)) return false;
    return finish(messages, json, "applying the rules", [&] {
        // The rules go into the same board and settings that are written next. When reading them
        // fails, the step ends before writeFile, so outPath is not written from a half-applied
        // rule set.
        if (!designfile::RuleSetFile::read(rules, rulesPath, designName(designPath), *target.board(),
                                           target.routingJobSettings()))
            return false;
        return designfile::DesignTextFile::writeFile(outPath, *target.board(), target.routingJobSettings(),
                                                     designName(designPath));
    });
}

} // namespace marrowick::tools
