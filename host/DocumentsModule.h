#pragma once
// The native module "QuilletDocuments": what the application does with a document's file
// besides showing it. A path is absolute, or a file:// URI; its text names the file as the
// platform names files (platform/storage/file_system_name.h). Every method is a promise,
// rejected with {message, code}:
// - print(path, title): hands the file to the system's print service, CUPS's lp, titled
//   `title` (the file's name when it is empty), and resolves with lp's answer, "request id
//   is office-12 (1 file(s))". The codes and words of a rejection are PrintOutcome's
//   (PrintJob.h): "No printer is configured." (ENOPRINTER), a missing lp (ENOLP), a file
//   that is not there (ENOENT) or not a regular one (EINVAL), and lp's own words.
// - watch(path): from now on each change of the file on disk, once it is complete
//   (FileWatch.h), is sent as the device event "quilletDocumentChanged" with {path}, the
//   path's text (a URI is sent as its path). Its folder must exist (else ENOENT, ENOTDIR).
// - unwatch(path): no event for the path from now on.
// (addListener and removeListeners, which React Native's NativeEventEmitter calls, change
// nothing.)
// The module's end, at a reload of the script or the application's end, ends its watches.

#include "platform/react/react_package_builder.h"

#include <chrono>

namespace Quillet {

struct DocumentsOptions {
    // How long a changed file must be quiet before the change is told.
    std::chrono::milliseconds quiet{300};
    // How long lp may take.
    std::chrono::milliseconds printLimit{30'000};
};

platform::react::ReactModuleProvider DocumentsModule(DocumentsOptions options = {});

} // namespace Quillet
