#include "component_solver.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <Eigen/SparseCholesky>

namespace solvekit {
namespace {

// What moving a parameter of each tier costs, relative to a free one.
double Cost(ParamTier tier) {
  switch (tier) {
    case ParamTier::Free: return 1.0;
    case ParamTier::Changed: return 1e2;
    case ParamTier::Held: return 1e4;
    case ParamTier::Locked: break;
  }
  return 1e8;
}

// The non-zero structure a symbolic analysis was made for: a factorisation may reuse the
// analysis only for a matrix of exactly this structure.
class SparsityPattern {
 public:
  bool Matches(const Eigen::SparseMatrix<double>& m) const {
    return m.isCompressed() && m.rows() == rows_ && outer_.size() == static_cast<size_t>(m.outerSize()) + 1 &&
           std::equal(outer_.begin(), outer_.end(), m.outerIndexPtr()) &&
           static_cast<size_t>(m.nonZeros()) == inner_.size() &&
           std::equal(inner_.begin(), inner_.end(), m.innerIndexPtr());
  }
  void Take(const Eigen::SparseMatrix<double>& m) {
    rows_ = m.rows();
    outer_.assign(m.outerIndexPtr(), m.outerIndexPtr() + m.outerSize() + 1);
    inner_.assign(m.innerIndexPtr(), m.innerIndexPtr() + m.nonZeros());
  }

 private:
  Eigen::Index rows_ = -1;
  std::vector<int> outer_;
  std::vector<int> inner_;
};

constexpr int kMaxIterations = 100;
constexpr double kInitialDamping = 1e-9;  // relative to the largest diagonal entry
constexpr double kMaxDamping = 1e6;

}  // namespace

ComponentSolver::ComponentSolver(Sketch& sketch, std::vector<int> params, std::vector<int> equations)
    : sketch_(sketch), params_(std::move(params)), equations_(std::move(equations)) {
  double scale = 1.0;
  for (int p : params_) {
    original_.push_back(sketch_.params_[p]);
    scale = std::max(scale, std::abs(sketch_.params_[p]));
  }
  tolerance_ = 1e-12 * scale;
  acceptance_ = 1e-9 * scale;
}

void ComponentSolver::Restore() {
  for (size_t i = 0; i < params_.size(); ++i) sketch_.params_[params_[i]] = original_[i];
}

void ComponentSolver::SetColumns(const Eigen::VectorXd& values) {
  for (size_t c = 0; c < columnParam_.size(); ++c) sketch_.params_[columnParam_[c]] = values[static_cast<Eigen::Index>(c)];
}

ComponentSolver::Outcome ComponentSolver::Solve() {
  Outcome outcome;
  // Validity, tangency sides and degeneracy of the geometry as it stands.
  for (int e : equations_) {
    if (!rows_.Load(sketch_, sketch_.equations_[e])) {
      outcome.status = SolveStatus::Invalid;
      outcome.failed.push_back(e);
      continue;
    }
    Dual rows[2];
    bool degenerate = false;
    sides_.push_back(rows_.Side());
    rows_.Evaluate(sides_.back(), rows, degenerate);
    if (degenerate && outcome.status != SolveStatus::Invalid) {
      outcome.status = SolveStatus::Degenerate;
      outcome.failed.push_back(e);
    }
    for (int r = 0; r < rows_.RowCount(); ++r) rowEquation_.push_back(static_cast<int>(sides_.size()) - 1);
  }
  if (outcome.status != SolveStatus::Solved) return outcome;

  bool present[4] = {};
  for (int p : params_) present[static_cast<int>(sketch_.tiers_[p])] = true;
  const ParamTier attempts[] = {ParamTier::Changed, ParamTier::Held, ParamTier::Locked};
  bool tried = false;
  for (ParamTier lockFrom : attempts) {
    // An attempt that frees no tier more than the one before would repeat it.
    if (tried && !present[static_cast<int>(lockFrom) - 1]) continue;
    tried = true;
    if (Attempt(lockFrom)) return outcome;
    Restore();
  }
  outcome.status = SolveStatus::Failed;
  outcome.failed = FailedEquations(lastResidual_);
  return outcome;
}

std::vector<int> ComponentSolver::FailedEquations(const Eigen::VectorXd& residual) const {
  const double worst = residual.size() ? residual.cwiseAbs().maxCoeff() : 0.0;
  const double threshold = std::max(acceptance_, 1e-3 * worst);
  std::vector<int> failed;
  for (Eigen::Index r = 0; r < residual.size(); ++r) {
    const int e = equations_[rowEquation_[r]];
    if (std::abs(residual[r]) > threshold && (failed.empty() || failed.back() != e)) failed.push_back(e);
  }
  return failed;
}

bool ComponentSolver::Evaluate(Eigen::VectorXd& residual, std::vector<Eigen::Triplet<double>>* jacobian) {
  residual.resize(static_cast<Eigen::Index>(rowEquation_.size()));
  if (jacobian) jacobian->clear();
  Eigen::Index row = 0;
  for (size_t i = 0; i < equations_.size(); ++i) {
    rows_.Load(sketch_, sketch_.equations_[equations_[i]]);
    Dual rows[2];
    bool degenerate = false;
    rows_.Evaluate(sides_[i], rows, degenerate);
    if (degenerate) return false;
    for (int k = 0; k < rows_.RowCount(); ++k, ++row) {
      if (!std::isfinite(rows[k].v)) return false;
      residual[row] = rows[k].v;
      if (!jacobian) continue;
      const auto& inputs = rows_.Inputs();
      for (size_t in = 0; in < inputs.size(); ++in) {
        // A zero slope is kept as an entry: the pattern of the Jacobian then depends on
        // which parameters each row reads, not on the values at this step.
        const double slope = rows[k].d[in];
        for (int t = 0; t < inputs[in].count; ++t) {
          const int c = column_[inputs[in].param[t]];
          if (c >= 0) jacobian->emplace_back(static_cast<int>(row), c, slope * inputs[in].coefficient[t]);
        }
      }
    }
  }
  return true;
}

bool ComponentSolver::Attempt(ParamTier lockFrom) {
  // Columns: the parameters this attempt lets move. column_ is indexed by parameter.
  column_.assign(sketch_.params_.size(), -1);
  columnParam_.clear();
  inverseWeight_.clear();
  for (int p : params_) {
    const ParamTier tier = sketch_.tiers_[p];
    if (tier >= lockFrom) continue;
    column_[p] = static_cast<int>(columnParam_.size());
    columnParam_.push_back(p);
    inverseWeight_.push_back(1.0 / Cost(tier));
  }
  const auto n = static_cast<Eigen::Index>(columnParam_.size());
  const auto m = static_cast<Eigen::Index>(rowEquation_.size());
  Eigen::VectorXd x(n);
  for (Eigen::Index c = 0; c < n; ++c) x[c] = sketch_.params_[columnParam_[c]];
  Eigen::VectorXd winv = Eigen::Map<Eigen::VectorXd>(inverseWeight_.data(), n);

  std::vector<Eigen::Triplet<double>> triplets;
  Eigen::VectorXd r;
  if (!Evaluate(r, &triplets)) return false;
  Eigen::SparseMatrix<double> identity(m, m);
  identity.setIdentity();
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> ldlt;
  SparsityPattern analysed;
  double damping = kInitialDamping;
  double norm = r.squaredNorm();
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    lastResidual_ = r;
    if (r.cwiseAbs().maxCoeff() <= tolerance_) return true;
    Eigen::SparseMatrix<double> jacobian(m, n);
    jacobian.setFromTriplets(triplets.begin(), triplets.end());
    // A row that no free parameter reaches and that does not hold can never hold.
    Eigen::VectorXd reach = Eigen::VectorXd::Zero(m);
    for (const auto& t : triplets) reach[t.row()] += std::abs(t.value());
    for (Eigen::Index i = 0; i < m; ++i)
      if (reach[i] == 0.0 && std::abs(r[i]) > acceptance_) return false;
    const Eigen::SparseMatrix<double> weighted = jacobian * winv.asDiagonal();
    Eigen::SparseMatrix<double> normal = weighted * jacobian.transpose();
    const double largest = std::max(normal.coeffs().size() ? normal.coeffs().cwiseAbs().maxCoeff() : 0.0, 1e-300);
    bool accepted = false;
    while (!accepted && damping < kMaxDamping) {
      Eigen::SparseMatrix<double> damped = normal + (damping * largest) * identity;
      if (!analysed.Matches(damped)) {
        ldlt.analyzePattern(damped);
        analysed.Take(damped);
      }
      ldlt.factorize(damped);
      if (ldlt.info() == Eigen::Success) {
        const Eigen::VectorXd y = ldlt.solve(-r);
        const Eigen::VectorXd step = winv.cwiseProduct(jacobian.transpose() * y);
        const Eigen::VectorXd trial = x + step;
        SetColumns(trial);
        Eigen::VectorXd trialResidual;
        std::vector<Eigen::Triplet<double>> trialTriplets;
        if (step.allFinite() && Evaluate(trialResidual, &trialTriplets) && trialResidual.squaredNorm() < norm) {
          const bool stalled = norm - trialResidual.squaredNorm() <= 1e-14 * norm;
          x = trial;
          r = std::move(trialResidual);
          triplets = std::move(trialTriplets);
          norm = r.squaredNorm();
          damping = std::max(damping / 4.0, 1e-15);
          accepted = true;
          if (stalled) {
            lastResidual_ = r;
            return r.cwiseAbs().maxCoeff() <= acceptance_;
          }
          continue;
        }
      }
      SetColumns(x);
      damping *= 8.0;
    }
    if (!accepted) break;
  }
  SetColumns(x);
  lastResidual_ = r;
  return r.cwiseAbs().maxCoeff() <= acceptance_;
}

}  // namespace solvekit
