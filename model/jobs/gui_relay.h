#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

namespace corvalinth {

// Hands work from engine and worker threads to the thread of one QObject
// (the model's, the GUI thread). The owner closes the relay before it goes,
// after which every hand-over is dropped, so a late result never reaches a
// destroyed model.
class GuiRelay {
public:
    static std::shared_ptr<GuiRelay> create(QObject* target);

    // Runs `work` later on the target's thread; dropped once closed. Any thread.
    void post(std::function<void()> work);
    // Owner's thread; after this nothing more is delivered.
    void close();

private:
    explicit GuiRelay(QObject* target) : target_(target) {}
    std::mutex lock_;
    QObject* target_;
};

} // namespace corvalinth
