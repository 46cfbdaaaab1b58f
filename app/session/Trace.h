#pragma once
// Trace: a debugging aid for runs that should agree and do not (a recording and its replay, two
// runs of a seed). After every frame it writes one line of what the game's course shows:
//
//   F dt DT money M random R [paramedic X Y Z car X Y Z turn QX QY QZ QW]
//
// F the frame from 0, DT its time step in seconds, M the balance, R the next value the context's
// random generator would give (read from a copy, so tracing draws nothing), then, once the city
// is built, the paramedic's and the ambulance's world positions and the ambulance's rotation.
// Numbers have nine significant digits, which tell any two floats apart: the first line where two
// traces differ is the first frame where the runs parted, and its first field that differs says
// what parted first.
//
// Lines go out through the C library's buffer; nothing is allocated per frame. Without --trace
// there is no trace hook at all. It goes after the replay in the hooks, so it sees the frame's
// recorded step.
#include "FrameHook.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace Orv::Wardhopper::App {

class Trace final : public FrameHook {
public:
    // Null, with one line in `error` naming the file, when it cannot be opened.
    static std::unique_ptr<Trace> Open(const std::string& path, std::string& error);
    ~Trace() override;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    void BeforeFrame(Kiln::Engine& engine, float& dt) override;
    bool AfterFrame(Kiln::Engine& engine) override;

    // Flushes and closes the file; false with the reason when anything could not be written.
    bool Close(std::string& error);

private:
    Trace(std::FILE* file, std::string path);

    std::FILE* _file;
    std::string _path;
    std::int64_t _frame = 0;
    float _dt = 0.0f; // the step the frame ran with: the hooks before this one have set it
};

} // namespace Orv::Wardhopper::App
