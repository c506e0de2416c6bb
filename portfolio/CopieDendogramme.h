#pragma once

#include <memory>

class CDendogramme;

// A dendrogram that stands on its own: every node of the tree copied, with its links, its place in
// the drawing and the partition's groups, and nothing of the classification that drew it (its
// window and labels). A portfolio keeps dendrograms this way, so that a dendrogram outlives the
// classification window whose result it was.
namespace CopieDendogramme {

std::unique_ptr<CDendogramme> Copier(const CDendogramme& source);

} // namespace CopieDendogramme
