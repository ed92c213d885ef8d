// The parts of the Curve2D and Curve3D handles' life cycle that do not depend on the dimension:
// the deep copy of limits, box and record, and the finishing of a record converted between them.
#pragma once

// Copies type, limits and box into out and the record by copyRecord(c); out's record is NULL when
// c has none or the copy fails.
template <typename Curve, typename CopyRecord>
Curve* CurveHandleCopyGeometry(const Curve* c, Curve* out, CopyRecord copyRecord) {
  out->type = c->type;
  out->start = c->start;
  out->end = c->end;
  out->box = c->box;
  out->record = nullptr;
  if (c->record) out->record = copyRecord(c);
  return out;
}

// A new handle holding a deep copy; NULL, with the new handle freed, when the record cannot be had.
template <typename Curve, typename NewFn, typename CopyGeometryFn, typename FreeFn>
Curve* CurveHandleCopy(const Curve* c, NewFn make, CopyGeometryFn copyGeometry, FreeFn release) {
  Curve* out = make();
  if (!out) return nullptr;
  copyGeometry(c, out);
  if (c->record && !out->record) {
    release(out);
    return nullptr;
  }
  return out;
}

// A handle r whose record was just converted from c: freed (NULL) when the conversion failed, else
// given c's limits and its own box.
template <typename Result, typename Source, typename FreeFn, typename BoxFn>
Result* CurveHandleFinishConverted(Result* r, const Source* c, FreeFn release, BoxFn updateBox) {
  if (!r->record) {
    release(r);
    return nullptr;
  }
  r->start = c->start;
  r->end = c->end;
  updateBox(r);
  return r;
}
