/*
 * Copies a segment's geometry, width, net and layer from its track when constructed, without
 * following later changes.
 */
#include "platform/corlow/CCommonShape.h"

#include "platform/corlow/CPcbItems.h"

CTrackSegment::CTrackSegment(CTrack* track, POSITION position)
    : CCommonSegment(track->shape.GetSegment(position), track->width), m_track(track), m_position(position) {
    SetNet(track->net);
    SetLayer(track->layer);
}
