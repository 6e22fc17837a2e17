// Linked into the program only when it is built with AddressSanitizer: leaks that LeakSanitizer
// finds at exit and that are Qt's, not the program's.
//
// QtDBus keeps the meta object it builds from a service's introspection for as long as the
// connection lives, and the session bus connection outlives the leak check. Qt's tray icon asks
// the tray's watcher that way before it makes a D-Bus icon. Only objects allocated inside QtDBus
// itself are dropped: one the program allocates has the program's own frame first, and Qt's
// libraries, built without frame pointers, end the stack before any QtDBus frame above it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6DBus.so.6\n";
}
