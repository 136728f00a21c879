// SPDX-License-Identifier: GPL-3.0-or-later
#include "SizeEstimator.h"

#include <QMetaObject>

#include <mutex>

#include "video/VideoEncoderModule.h"

namespace vantel {

SizeEstimator::SizeEstimator(QObject* parent) : QObject(parent) {
  qRegisterMetaType<SizeEstimate>("vantel::SizeEstimate");
  Pool_.setMaxThreadCount(1);
}

SizeEstimator::~SizeEstimator() {
  Cancel();
  Pool_.waitForDone();
}

void SizeEstimator::SetAnimation(const ReflectionAnimation& animation) {
  // The video kinds' encoders take a moment to load: loaded beside the
  // dialog before their first estimate is asked for, they are ready.
  static std::once_flag preloading;
  std::call_once(preloading, [] { QThreadPool::globalInstance()->start([] { PreloadVideoEncoders(); }); });
  Cancel();
  Known_.clear();
  // A copy for the estimates alone: the window's own animation goes on
  // changing while they are worked out. The one already at work on the
  // older copy keeps it until it stops.
  auto copy = std::make_shared<Source>();
  if (!animation.HasPicture() || !copy->Animation.SetPicture(animation.Picture().Clone()) ||
      !copy->Animation.SetWater(animation.Water())) {
    Source_.reset();
    return;
  }
  Source_ = std::move(copy);
}

void SizeEstimator::Request(const ExportRequest& request) {
  if (!Source_) return;
  const unsigned mine = ++Latest_;
  Known asked{request.Animation, request.Kind, OptionsItsKindTakes(request), {}};
  // The threads do not change the file; the same request again is known.
  asked.Options.Jobs = 0;
  for (const Known& known : Known_) {
    if (known.Animation == asked.Animation && known.Kind == asked.Kind && known.Options == asked.Options) {
      QMetaObject::invokeMethod(
          this,
          [this, mine, estimate = known.Estimate] {
            if (Latest_.load() == mine) emit Estimated(estimate);
          },
          Qt::QueuedConnection);
      return;
    }
  }
  Pool_.start([this, mine, request, asked, source = Source_] {
    const auto outdated = [this, mine] { return Latest_.load() != mine; };
    if (outdated()) return;
    const SizeEstimate estimate = source->Estimator.Estimate(source->Animation, request, outdated);
    if (estimate.Stopped) return;
    QMetaObject::invokeMethod(
        this,
        [this, mine, asked, estimate] {
          // A failure may be a passing one (memory): only sizes are kept.
          if (estimate.Failure) {
            Known_.push_back(asked);
            Known_.back().Estimate = estimate;
          }
          if (Latest_.load() == mine) emit Estimated(estimate);
        },
        Qt::QueuedConnection);
  });
}

void SizeEstimator::Cancel() { ++Latest_; }

}  // namespace vantel
