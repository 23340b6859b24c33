// Lays out its children in a grid of fixed-size cells, filling rows (or columns) from a start
// corner; the column or row count is free, or fixed by a constraint.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace vessa {

class GridLayoutGroup : public LayoutGroup {
    VESSA_OBJECT(GridLayoutGroup, LayoutGroup)
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;

    Corner startCorner() const { return startCorner_; }
    void set_startCorner(Corner c) { startCorner_ = c; }
    Axis startAxis() const { return startAxis_; }
    void set_startAxis(Axis a) { startAxis_ = a; }
    Vector2 cellSize() const { return cellSize_; }
    void set_cellSize(const Vector2& s) { cellSize_ = s; }
    Vector2 spacing() const { return spacing_; }
    void set_spacing(const Vector2& s) { spacing_ = s; }
    Constraint constraint() const { return constraint_; }
    void set_constraint(Constraint c) { constraint_ = c; }
    int constraintCount() const { return constraintCount_; }
    void set_constraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100, 100};
    Vector2 spacing_;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace vessa
