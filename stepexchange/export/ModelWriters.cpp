/*
 * Writes the generator's finished document to disk as STEP or IGES. Both writers first bring the
 * assemblies up to date, then transfer the document with names and colours into a kernel writer,
 * and after that let WriteReplacing produce the file. A failed transfer returns before the disk is
 * touched; each failure stores an error with the target's path for the caller.
 */
#include "stepexchange/export/ModelWriters.h"

#include "stepexchange/TovebrandStrings.h"
#include "stepexchange/export/CSTEPDocumentWriter.h"
#include "stepexchange/model/CGenerateOCC.h"
#include "platform/wistram/CAppError.h"

#include <IGESCAFControl_Writer.hxx>
#include <IGESControl_Controller.hxx>
#include <STEPControl_StepModelType.hxx>
#include <XCAFDoc_DocumentTool.hxx>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// Runs write on a temporary file beside the target and renames it onto
// the target when write succeeded.
bool WriteReplacing(const CString& path, const std::function<bool(const std::string&)>& write) {
    const std::string target = path.GetString();
    std::error_code ec;
    // A rename cannot put a file over a folder, so this is caught before the write. For a target
    // that does not exist yet the test is false and the work goes on.
    if (std::filesystem::is_directory(target, ec)) {
        CAppError::SetLastError(IDS_WRITE_FAILED, path, CString("it is a folder"));
        return false;
    }
    std::string temporary = target + ".XXXXXX";
    // mkstemp fills in the six X in place and creates the file, so temporary then holds a name
    // that was free. The descriptor is closed at once because the kernel opens the file by name.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        CAppError::SetLastError(IDS_WRITE_FAILED, path, CString(std::strerror(errno)));
        return false;
    }
    ::close(fd);
    if (!write(temporary)) {
        std::remove(temporary.c_str());
        CAppError::SetLastError(IDS_WRITE_FAILED, path, CString("the kernel could not write it"));
        return false;
    }
    // mkstemp makes the file accessible to its owner alone, and the rename would carry that over
    // to the target. A failure here is ignored.
    std::filesystem::permissions(temporary,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 ec);
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        // Kept before std::remove, which may set errno itself.
        const int error = errno;
        std::remove(temporary.c_str());
        CAppError::SetLastError(IDS_WRITE_FAILED, path, CString(std::strerror(error)));
        return false;
    }
    return true;
}

} // namespace

bool WriteSTEPModel(CGenerateOCC& generator, const CString& path) {
    generator.SetMessage2(IDS_WRITING_STEP);
    // An assembly made of new shapes and components is written without its
    // geometry unless the assemblies are brought up to date first.
    generator.ShapeTool()->UpdateAssemblies();
    CSTEPDocumentWriter writer;
    writer.SetNameMode(Standard_True);
    writer.SetColorMode(Standard_True);
    if (!writer.TransferDocument(generator.GetDocument())) {
        CAppError::SetLastError(IDS_TRANSFER_FAILED, path);
        return false;
    }
    const bool ok = WriteReplacing(
        path, [&](const std::string& temporary) { return writer.Write(temporary.c_str()) == IFSelect_RetDone; });
    generator.StepIt2();
    return ok;
}

bool WriteIGESModel(CGenerateOCC& generator, const CString& path) {
    generator.SetMessage2(IDS_WRITING_IGES);
    generator.ShapeTool()->UpdateAssemblies();
    IGESControl_Controller::Init();
    IGESCAFControl_Writer writer;
    writer.SetNameMode(Standard_True);
    writer.SetColorMode(Standard_True);
    if (!writer.Transfer(generator.GetDocument())) {
        CAppError::SetLastError(IDS_TRANSFER_FAILED, path);
        return false;
    }
    // Standard_False asks for the plain text form, not FNES.
    const bool ok = WriteReplacing(
        path, [&](const std::string& temporary) { return writer.Write(temporary.c_str(), Standard_False) == Standard_True; });
    generator.StepIt2();
    return ok;
}
