#pragma once

// Marks what the Protel import plug-in exports: the host's entry points and
// the few classes that its later readers and our test hosts reach; the
// rest stays inside the library.
#define QUILLSBY_API __attribute__((visibility("default")))
