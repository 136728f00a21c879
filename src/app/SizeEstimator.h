// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

#include "export/ExportEstimate.h"
#include "export/ExportRequest.h"
#include "render/ReflectionAnimation.h"

namespace vantel {

// Works out export sizes (EstimateExportSize) on a thread of its own, so
// that the window never waits for one. Only the latest request counts: an
// earlier one still at work is stopped, one not yet begun is dropped, and
// only the latest one's estimate is delivered, through Estimated on the
// thread that made the estimator. The sizes already worked out for the
// animation are kept and delivered again at once.
class SizeEstimator : public QObject {
  Q_OBJECT

 public:
  explicit SizeEstimator(QObject* parent = nullptr);
  // Stops the work at hand and waits for it.
  ~SizeEstimator() override;

  // The picture and water the estimates are made for: a copy of the
  // animation's, taken now. Drops the requests made so far.
  void SetAnimation(const ReflectionAnimation& animation);
  bool HasAnimation() const { return static_cast<bool>(Source_); }

  // Asks for the request's size; the target and the picture's name are not
  // looked at. Does nothing before SetAnimation.
  void Request(const ExportRequest& request);
  // Drops every request made so far.
  void Cancel();

 signals:
  void Estimated(const vantel::SizeEstimate& estimate);

 private:
  // The copy of the animation and what its estimates keep; only the pool's
  // one thread touches them once they are made.
  struct Source {
    ReflectionAnimation Animation;
    ExportEstimator Estimator;
  };
  std::shared_ptr<Source> Source_;
  struct Known {
    AnimationSettings Animation;
    ExportKind Kind;
    ExportOptions Options;
    SizeEstimate Estimate;
  };
  std::vector<Known> Known_;
  std::atomic<unsigned> Latest_{0};
  QThreadPool Pool_;
};

}  // namespace vantel
