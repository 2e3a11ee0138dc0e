// One equation of a sketch made into residual rows: its inputs (key point coordinates,
// radii, angles) are tracked values of the parameters, and each row is computed as a dual
// number over those inputs, so the solver gets residuals and exact gradients together.
#pragma once

#include <array>
#include <span>

#include "dual.h"
#include "key_points.h"
#include "solvekit/sketch.h"

namespace solvekit {

class EquationRows {
 public:
  // Gathers the equation's inputs from the current parameters; false when it names an
  // entity or key point that does not exist or an entity of the wrong kind.
  bool Load(const Sketch& sketch, const Equation& equation);
  // The parameters each input is when every input is one parameter as it stands (no
  // computed key point, no custom shape); false otherwise.
  bool DirectParams(const Sketch& sketch, const Equation& equation, int params[kDualInputs]) const;
  // Loads the equation again from the parameters an earlier load's DirectParams named:
  // the same inputs, without finding its key points again.
  void LoadDirect(const Sketch& sketch, const Equation& equation, std::span<const int> params);
  int RowCount() const { return rowCount_; }
  // The inputs row reads, a bit per input: the others' slopes are zero whatever the values,
  // so the Jacobian has no entry for them.
  unsigned RowInputs(int row) const;
  std::span<const Tracked> Inputs() const { return {inputs_.data(), static_cast<size_t>(count_)}; }
  // The rows at the loaded inputs. side: the tangency side (+1 or -1) found before the
  // solve. degenerate is set when the geometry gives the equation no meaning.
  void Evaluate(double side, Dual rows[2], bool& degenerate) const;
  // The side of a tangency as the loaded geometry has it (+1 for other equations).
  double Side() const;

 private:
  bool LoadInputs(const Sketch& sketch, const Equation& equation);
  // The rows of the kinds Evaluate does not write out itself: kept out of line, so that a
  // sketch of lines and distances runs through few pages of code.
  [[gnu::noinline]] void EvaluateOther(double side, Dual rows[2], bool& degenerate) const;
  bool AddPoint(const Sketch& sketch, PointRef point);
  bool AddParam(const Sketch& sketch, EntityId entity, int param);
  bool AddLine(const Sketch& sketch, EntityId entity);
  bool AddCircle(const Sketch& sketch, EntityId entity);
  bool AddEllipse(const Sketch& sketch, EntityId entity);
  bool Push(const Tracked& input);
  bool PushParam(const Sketch& sketch, int index);
  Dual In(int index) const { return Dual::Input(inputs_[index].value, index); }

  EquationKind kind_ = EquationKind::Coincident;
  double value_ = 0.0;
  bool lineTangent_ = false;  // a tangency of a line (inputs 0-3) and a circle (4-6); a curve's with a line (4-7)
  bool endTangent_ = false;   // a curve's end (0-1) leaving towards its next pole (2-3) along a circle (4-6)
  int rowCount_ = 1;
  // Kept from one load to the next, so that loading allocates nothing.
  std::array<Tracked, kDualInputs> inputs_;
  int count_ = 0;
  TrackedPoint point_;
  TrackedPoint direction_;
};

}  // namespace solvekit
