/*
 * Finds the archive of an example, reads it whole into memory and hands out one of its entries as
 * a stream. openEntry takes the lead: it checks the name, builds the address from the base,
 * fetches the bytes by file or network and has ExampleArchive unpack the entry. The base and the
 * time-out are shared by the whole process, so a change applies to later reads. A failure at any
 * step comes out as an empty result, without a reason.
 */
#include "router/ui/ExampleSource.h"

#include "router/ui/ExampleArchive.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <sstream>

namespace marrowick::ui {

namespace {

struct SourceSettings {
    QUrl base;
    std::chrono::milliseconds timeout = ExampleSource::DEFAULT_TIMEOUT;
};

SourceSettings& sourceSettings() {
    static SourceSettings settings;
    return settings;
}

std::optional<std::string> fetchFile(const QUrl& address) {
    QFile file(address.toLocalFile());
    // The size is checked before the read, so that a file over the limit is never loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > ExampleSource::LARGEST_ARCHIVE) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes.toStdString();
}

std::optional<std::string> fetchNetwork(const QUrl& address) {
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    // A server that stops sending ends the read after the time-out.
    request.setTransferTimeout(static_cast<int>(sourceSettings().timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The reply is declared after the manager and therefore destroyed before it, which matters
    // because the manager is the reply's parent and would otherwise delete it a second time.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Aborting finishes the reply with an error, which quits the loop and leads to the empty
    // result below.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&reply](qint64 received, qint64) {
        if (received > ExampleSource::LARGEST_ARCHIVE) reply->abort();
    });
    // A reply that is already finished would not signal again, and the loop would never quit. User
    // input is held back, so no click can start another read during the wait.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->error() != QNetworkReply::NoError) return std::nullopt;
    const QByteArray bytes = reply->readAll();
    if (bytes.size() > ExampleSource::LARGEST_ARCHIVE) return std::nullopt;
    return bytes.toStdString();
}

} // namespace

void ExampleSource::setBase(const QUrl& base) { sourceSettings().base = base; }

QUrl ExampleSource::base() {
    if (!sourceSettings().base.isEmpty()) return sourceSettings().base;
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/examples/");
}

void ExampleSource::setTimeout(std::chrono::milliseconds timeout) { sourceSettings().timeout = timeout; }

QUrl ExampleSource::archiveAddress(std::string_view archiveName) {
    QUrl address = base();
    QString path = address.path();
    // The bases "/examples" and "/examples/" both give "/examples/ecc83-pp.zip" for the archive
    // "ecc83-pp".
    if (!path.endsWith('/')) path += '/';
    path += QString::fromUtf8(archiveName.data(), static_cast<qsizetype>(archiveName.size()));
    path += QString::fromUtf8(ARCHIVE_SUFFIX.data(), static_cast<qsizetype>(ARCHIVE_SUFFIX.size()));
    address.setPath(path);
    return address;
}

std::optional<std::string> ExampleSource::fetch(const QUrl& address) {
    if (address.isLocalFile()) return fetchFile(address);
    const QString scheme = address.scheme().toLower();
    if (scheme == "http" || scheme == "https") return fetchNetwork(address);
    return std::nullopt;
}

std::unique_ptr<std::istream> ExampleSource::openEntry(std::string_view archiveName, std::string_view entryName) {
    // A name that leaves the base is no example.
    if (archiveName.empty() || archiveName.find_first_of("/\\") != std::string_view::npos || archiveName == "." ||
        archiveName == "..")
        return nullptr;
    const std::optional<std::string> archive = fetch(archiveAddress(archiveName));
    if (!archive) return nullptr;
    std::string name(archiveName);
    name += '/';
    name += entryName;
    std::optional<std::string> entry = ExampleArchive::readEntry(*archive, name);
    if (!entry) return nullptr;
    return std::make_unique<std::istringstream>(std::move(*entry));
}

// Without a dot, find gives npos and the whole name is the archive name.
std::string ExampleSource::archiveOf(std::string_view exampleName) {
    return std::string(exampleName.substr(0, exampleName.find('.')));
}

} // namespace marrowick::ui
