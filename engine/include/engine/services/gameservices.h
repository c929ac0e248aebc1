#pragma once
// The game-services client: a player account with named cloud snapshots (save slots that hold
// one text each). This is our own interface; a platform client or one of the stand-ins below
// implements it. Every listener is called later on the main loop (at the earliest in the next
// frame), never from inside the call that asked for it.
//
//   client->openSnapshot("headitemsZN", true, [client](const SnapshotOpenEvent& e) {
//       if (e.isError) return;
//       auto snap = client->snapshot(e.snapshotId);
//       snap->setContents("{...}");
//       snap->save("saved");
//   });
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine::services {

// The answer to an initialisation, a sign-in or a snapshot save.
struct GameServicesEvent {
    bool isError = false;
    std::string errorMessage;
};
// The answer to an open: the identifier to ask snapshot() for.
struct SnapshotOpenEvent {
    bool isError = false;
    std::string name;
    std::string snapshotId;
};
using GameServicesListener = std::function<void(const GameServicesEvent&)>;
using SnapshotOpenListener = std::function<void(const SnapshotOpenEvent&)>;

// An opened snapshot. setContents changes the local copy; save sends it to the account.
class Snapshot {
public:
    virtual ~Snapshot() = default;
    virtual std::string contents() const = 0;  // "" for a snapshot made by the open
    virtual void setContents(const std::string& text) = 0;
    // The listener may be empty (nobody looks at the result).
    virtual void save(const std::string& description, GameServicesListener listener = {}) = 0;
};

class GameServicesClient {
public:
    virtual ~GameServicesClient() = default;
    virtual void init(GameServicesListener listener) = 0;
    // userInitiated: the sign-in counts as started by the player (the service may show its UI).
    virtual void login(bool userInitiated, GameServicesListener listener = {}) = 0;
    // Opens a snapshot by name; with create, a missing one is made empty.
    virtual void openSnapshot(const std::string& name, bool create, SnapshotOpenListener listener) = 0;
    // The snapshot an open reported, or nullptr for an identifier it does not know.
    virtual std::shared_ptr<Snapshot> snapshot(const std::string& snapshotId) = 0;
    // The service's own views and the score board; the stand-ins do nothing.
    virtual void showLeaderboard(const std::string& leaderboardId) {}
    virtual void showAchievements() {}
    virtual void showSettings() {}
    virtual void submitScore(const std::string& leaderboardId, int64_t score) {}
};
using GameServicesRef = std::shared_ptr<GameServicesClient>;

// ---- stand-ins

// A local account: each snapshot is the file <folder>/<name>.snapshot, written whole and
// atomically on save. Initialisation and sign-in always succeed. Snapshot names are letters,
// digits, '_' and '-' only (anything else is refused with an error), so a name never leaves
// the folder.
GameServicesRef newLocalAccountClient(std::filesystem::path folder);
// An offline device: the initialisation fails, and so does everything after it.
GameServicesRef newOfflineGameServicesClient();

// The local account's folder: a folder of its own beside the documents folder
// (<documents>-cloud).
std::filesystem::path localAccountFolder();

// The client the setting ZINNOA_GAME_SERVICES asks for: "local" (the default), "offline", or
// "none" (nullptr: no client at all).
GameServicesRef gameServicesFromSettings();

// A configuration value: the environment variable's value when it is set and not empty, else
// the built-in value (a build setting).
std::string setting(const char* name, const std::string& builtIn = "");

// Runs fn on the main loop in the next frame (the running engine's timers). Without an engine
// the call is dropped.
void deliverLater(std::function<void()> fn);

}  // namespace engine::services
