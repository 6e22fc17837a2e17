// A clipboard owner that misbehaves on purpose, speaking the X11 selection protocol itself, so
// that the tests can show that no owner freezes, fills or fools the program that reads it.
//
//   veltrane_hostile_owner huge BYTES         text announced as BYTES in chunks, streamed if asked
//   veltrane_hostile_owner liar               text announced as 100 bytes, then chunks without end
//   veltrane_hostile_owner trickle            text announced as 4000 bytes, one byte every 100 ms
//   veltrane_hostile_owner slow COUNT MS      text and COUNT other formats, each answered MS late,
//                                             one after another
//   veltrane_hostile_owner names COUNT        text and COUNT formats with random names
//   veltrane_hostile_owner silent-hint        text and a password manager's mark that is never
//                                             answered
//   veltrane_hostile_owner handover AFTER     text and one other format; once it has answered
//                                             AFTER of them, a second window of its own takes the
//                                             clipboard and answers with other bytes
//
// It prints "ready" once it owns the clipboard, "listed" when it has given its list of formats,
// "answered" after each format it has given whole, "handed over" when its second window has
// taken the clipboard, and ends when it loses the clipboard or is ended.

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

xcb_connection_t* connection = nullptr;
xcb_window_t window = 0;

xcb_atom_t intern(const std::string& name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// An incremental transfer under way to one requestor.
struct Stream {
    xcb_window_t requestor = 0;
    xcb_atom_t property = 0;
    xcb_atom_t type = 0;
    std::uint64_t left = 0;
    bool endless = false;
    bool trickle = false;
    Clock::time_point next;
    bool waitingForDelete = true;
};

struct Owner {
    std::string mode;
    std::uint64_t hugeBytes = 0;
    int count = 0;
    int delayMs = 0;
    int handOverAfter = 0;
    int answeredBeforeHandover = 0;
    xcb_window_t nextWindow = 0;
    xcb_atom_t clipboard = 0;
    xcb_atom_t targets = 0;
    xcb_atom_t incr = 0;
    xcb_atom_t utf8 = 0;
    xcb_atom_t textPlain = 0;
    xcb_atom_t hint = 0;
    std::vector<xcb_atom_t> others;
    std::vector<Stream> streams;

    void notify(const xcb_selection_request_event_t& request, xcb_atom_t property)
    {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(connection);
    }

    void put(const xcb_selection_request_event_t& request, xcb_atom_t type, std::uint8_t format,
             const void* data, std::uint32_t units)
    {
        const xcb_atom_t property = request.property ? request.property : request.target;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, type,
                            format, units, data);
        notify(request, property);
        say(request.target == targets ? "listed" : "answered");
    }

    static void say(const char* what)
    {
        std::puts(what);
        std::fflush(stdout);
    }

    void answerTargets(const xcb_selection_request_event_t& request)
    {
        std::vector<xcb_atom_t> list{targets, utf8, textPlain};
        if (mode == "silent-hint")
            list.push_back(hint);
        list.insert(list.end(), others.begin(), others.end());
        put(request, XCB_ATOM_ATOM, 32, list.data(), static_cast<std::uint32_t>(list.size()));
    }

    void startStream(const xcb_selection_request_event_t& request, std::uint32_t announced,
                     std::uint64_t bytes, bool endless, bool trickle)
    {
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, request.requestor, XCB_CW_EVENT_MASK, &mask);
        Stream stream;
        stream.requestor = request.requestor;
        stream.property = request.property;
        stream.type = request.target;
        stream.left = bytes;
        stream.endless = endless;
        stream.trickle = trickle;
        streams.push_back(stream);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                            incr, 32, 1, &announced);
        notify(request, request.property);
    }

    bool fromNextWindow(const xcb_selection_request_event_t& request) const
    {
        return nextWindow != 0 && request.owner == nextWindow;
    }

    // The first window's answers are counted; after the last one asked for, the second window
    // takes the clipboard.
    void countForHandover(const xcb_selection_request_event_t& request)
    {
        if (mode != "handover" || fromNextWindow(request) ||
            ++answeredBeforeHandover != handOverAfter)
            return;
        xcb_set_selection_owner(connection, nextWindow, clipboard, XCB_CURRENT_TIME);
        xcb_flush(connection);
        say("handed over");
    }

    void answerText(const xcb_selection_request_event_t& request)
    {
        if (mode == "huge") {
            startStream(request,
                        static_cast<std::uint32_t>(std::min<std::uint64_t>(hugeBytes, 0xFFFFFFFFu)),
                        hugeBytes, false, false);
        } else if (mode == "liar") {
            startStream(request, 100, 0, true, false);
        } else if (mode == "trickle") {
            startStream(request, 4000, 4000, false, true);
        } else if (fromNextWindow(request)) {
            static const char text[] = "handed-over text";
            put(request, request.target, 8, text, sizeof text - 1);
        } else {
            static const char text[] = "hostile text";
            put(request, request.target, 8, text, sizeof text - 1);
            countForHandover(request);
        }
    }

    void onRequest(const xcb_selection_request_event_t& request)
    {
        if (request.target == targets)
            return answerTargets(request);
        if (request.target == hint)
            return; // never answered
        if (mode == "slow")
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        if (request.target == utf8 || request.target == textPlain)
            return answerText(request);
        if (std::find(others.begin(), others.end(), request.target) != others.end()) {
            if (fromNextWindow(request)) {
                static const char bytes[] = "handed-over format";
                return put(request, request.target, 8, bytes, sizeof bytes - 1);
            }
            static const char bytes[] = "other format";
            put(request, request.target, 8, bytes, sizeof bytes - 1);
            return countForHandover(request);
        }
        notify(request, XCB_ATOM_NONE);
    }

    // Sends the next chunk of each stream whose requestor has taken the last one.
    void pump(xcb_window_t requestor, xcb_atom_t property)
    {
        for (Stream& stream : streams) {
            if (stream.requestor == requestor && stream.property == property)
                stream.waitingForDelete = false;
        }
        const Clock::time_point now = Clock::now();
        for (auto it = streams.begin(); it != streams.end();) {
            Stream& stream = *it;
            if (stream.waitingForDelete || (stream.trickle && now < stream.next)) {
                ++it;
                continue;
            }
            static const std::vector<char> chunk(64 * 1024, 'x');
            std::uint64_t size = stream.trickle ? 1 : chunk.size();
            if (!stream.endless)
                size = std::min<std::uint64_t>(size, stream.left);
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, stream.requestor,
                                stream.property, stream.type, 8, static_cast<std::uint32_t>(size),
                                chunk.data());
            xcb_flush(connection);
            stream.waitingForDelete = true;
            stream.next = now + std::chrono::milliseconds(100);
            if (!stream.endless)
                stream.left -= size;
            if (size == 0) {
                say("answered");
                it = streams.erase(it);
            } else {
                ++it;
            }
        }
    }
};

std::string randomName(std::mt19937_64& random)
{
    char name[64];
    std::snprintf(name, sizeof name, "application/x-random-%016llx",
                  static_cast<unsigned long long>(random()));
    return name;
}

} // namespace

int main(int argc, char** argv)
{
    Owner owner;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MODE [ARGS]\n", argv[0]);
        return 2;
    }
    owner.mode = argv[1];
    if (owner.mode == "huge" && argc == 3)
        owner.hugeBytes = std::strtoull(argv[2], nullptr, 10);
    if ((owner.mode == "slow" && argc == 4) || (owner.mode == "names" && argc == 3))
        owner.count = std::atoi(argv[2]);
    if (owner.mode == "slow" && argc == 4)
        owner.delayMs = std::atoi(argv[3]);
    if (owner.mode == "handover" && argc == 3) {
        owner.count = 1;
        owner.handOverAfter = std::atoi(argv[2]);
    }

    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    if (owner.mode == "handover") {
        owner.nextWindow = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, owner.nextWindow, screen->root, 0, 0, 1,
                          1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    owner.clipboard = intern("CLIPBOARD");
    owner.targets = intern("TARGETS");
    owner.incr = intern("INCR");
    owner.utf8 = intern("UTF8_STRING");
    owner.textPlain = intern("text/plain");
    owner.hint = intern("x-kde-passwordManagerHint");
    std::mt19937_64 random(std::random_device{}());
    for (int i = 0; i < owner.count; ++i)
        owner.others.push_back(intern(owner.mode == "names"
                                          ? randomName(random)
                                          : "application/x-slow-" + std::to_string(i)));

    xcb_set_selection_owner(connection, window, owner.clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* current = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, owner.clipboard), nullptr);
    const bool owns = current && current->owner == window;
    std::free(current);
    if (!owns) {
        std::fprintf(stderr, "could not take the clipboard\n");
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);

    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const std::uint8_t type = event->response_type & 0x7F;
            if (type == XCB_SELECTION_REQUEST) {
                owner.onRequest(*reinterpret_cast<xcb_selection_request_event_t*>(event));
            } else if (type == XCB_SELECTION_CLEAR) {
                // The first window's loss to the second is no loss of the clipboard.
                const auto* clear = reinterpret_cast<xcb_selection_clear_event_t*>(event);
                if (clear->owner != window || owner.nextWindow == 0) {
                    std::free(event);
                    return 0;
                }
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (change->state == XCB_PROPERTY_DELETE)
                    owner.pump(change->window, change->atom);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            return 1;
        owner.pump(0, 0);
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&fd, 1, owner.streams.empty() ? -1 : 20);
    }
}
