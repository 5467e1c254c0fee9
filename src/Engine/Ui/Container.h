#pragma once
// The base of the components that arrange an element's children (Grid, Stack). Only shown
// children are placed: a hidden one takes no room. The engine arranges every container in each
// frame before input and before drawing, and again once a new screen is in, parents before
// children, so what a press hits and what a frame draws is where the container put it.
//
// A container owns its children's places and sizes; one whose element is hidden waits until it
// shows.
//
// In a scroll list's content the room along the list's axis has no end: the content takes the
// length its children need, its width across follows the list, and the list's offset is kept
// inside the new length.
#include <optional>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Element.h"
#include "Engine/Core/Geometry.h"
#include "Engine/Ui/ScrollList.h"

namespace engine {

class World;

// Where one child goes: its centre, relative to the centre of the room, and its size.
struct Placement {
  Vec2 centre;
  Vec2 size;
};

// What a container asks for its children: one placement each, and the block they fill.
struct Arrangement {
  std::vector<Placement> placements;
  Vec2 block;
};

// The space inside a container's padding. Along `endless` (in a scroll list) there is no limit.
struct Room {
  Vec2 size;
  std::optional<ScrollAxis> endless;
  friend bool operator==(const Room&, const Room&) = default;
};

class Container : public Component {
 public:
  Container();
  ~Container() override;

  // Kept free inside every edge of the element.
  float padding = 0;

  void Arrange();
  // Every shown container of the live elements.
  static void ArrangeAll(const World& world);
  // Every container of a tree, whether it is live or not (layout checks).
  static void ArrangeTree(Element& root);

 protected:
  // One placement for each shown child, in order, given their sizes now.
  virtual Arrangement Plan(const std::vector<Vec2>& sizes, const Room& room) = 0;

 private:
  struct Shown {
    Element* child;
    Vec2 size;
  };
  // The scroll list this element is the content of, if it is.
  ScrollList* ListOfContent() const;
  Room RoomFor(ScrollList* list);
  // The same children shown, at the sizes they were given, in the same room as last time.
  bool AsArranged(const Room& room) const;
  // Plans again and places the shown children; a list's content takes the length they need.
  void Rearrange(const Room& room, ScrollList* list);
  void Place(const std::vector<Element*>& shown, const Arrangement& arrangement);

  // The children shown and their sizes as last arranged, and the room then: arranged several
  // times a frame, a container works again only when one of them changed.
  std::vector<Shown> m_arranged;
  std::optional<Room> m_room;
};

}  // namespace engine
