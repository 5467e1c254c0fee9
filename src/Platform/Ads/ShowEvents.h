#pragma once
// What a full-screen advert tells the one who showed it, in the order it happens: opened and
// impression when it comes up (or failedToShow instead), rewardEarned when a rewarded video has
// run to its end, closed when the player closes it (completed: the video had run to its end).
#include <functional>

#include "Platform/Ads/HouseAd.h"

namespace platform::ads {

struct ShowEvents {
  std::function<void()> opened;
  std::function<void()> impression;
  std::function<void(const AdValue&)> paid;
  std::function<void(const AdError&)> failedToShow;
  std::function<void()> rewardEarned;
  std::function<void(bool completed)> closed;
};

}  // namespace platform::ads
