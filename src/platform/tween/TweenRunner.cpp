#include "tween/TweenRunner.h"

// Interim: the pools and the stepping land in the next commit; this keeps the engine linking.
namespace Kiln {
namespace Detail {
struct TweenRecord {};
struct SequenceRecord {};
} // namespace Detail

TweenRunner::TweenRunner(std::size_t tweenCapacity, std::size_t sequenceCapacity)
    : _tweenBlockSize(tweenCapacity), _sequenceBlockSize(sequenceCapacity)
{
}

TweenRunner::~TweenRunner() = default;

void TweenRunner::Advance(float) {}

} // namespace Kiln
