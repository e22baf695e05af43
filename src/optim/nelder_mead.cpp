#include "optim/nelder_mead.h"

namespace ruvezuv {

namespace {

constexpr double kReflection = 1.0;
constexpr double kExpansion = 2.0;
constexpr double kContraction = 0.5;
constexpr double kFirstScale = 100.0;
constexpr double kRestartScale = 1.0;
constexpr double kProbeFactor = 1.0;

constexpr int kMaxVertices = kMinimiseMaxParameters + 1;

// The working storage of one call, sized for the largest problem so the loop never allocates.
// p[j] is vertex j (1..nn), its parameters in slots 1..n.
struct Simplex {
    std::array<MinimiseVector, kMaxVertices + 1> p{};
    std::array<double, kMaxVertices + 1> y{};
    MinimiseVector pbar{};
    MinimiseVector pstar{};
    MinimiseVector p2star{};
};

class Method {
public:
    Method(std::int16_t n, double reqmin, const MinimiseVector& step, std::int16_t konvge,
           std::int32_t kcount, const MinimiseObjective& objective, const MinimiseProgress& progress)
        : n_(n),
          nn_(n + 1),
          dn_(static_cast<double>(n)),
          dnn_(static_cast<double>(n + 1)),
          rq_(reqmin * static_cast<double>(n)),
          step_(step),
          konvge_(konvge),
          kcount_(kcount),
          objective_(objective),
          progress_(progress) {}

    void run(MinimiseVector& start, MinimiseVector& xmin, double& ynewlo, std::int32_t& icount,
             std::int16_t& numres, std::int16_t& ifault) {
        icount = 0;
        numres = 0;
        jcount_ = konvge_;
        double del = kFirstScale;
        for (;;) {
            buildSimplex(start, del, icount);
            findBest();
            iterate(icount, ynewlo);
            for (int i = 1; i <= n_; ++i)
                xmin[i] = s_.p[ilo_][i];
            ynewlo = s_.y[ilo_];
            if (icount > kcount_) {
                ifault = kMinimiseBudgetExceeded;
                return;
            }
            ifault = closingTest(xmin, ynewlo, icount);
            if (ifault == kMinimiseOk)
                return;
            // Restart from the probe point that found the lower value, with a small simplex.
            start = xmin;
            del = kRestartScale;
            ++numres;
        }
    }

private:
    double f(const MinimiseVector& x) const { return objective_(n_, x); }

    void copyVertex(int j, const MinimiseVector& x) {
        for (int i = 1; i <= n_; ++i)
            s_.p[j][i] = x[i];
    }

    void buildSimplex(MinimiseVector& start, double del, std::int32_t& icount) {
        copyVertex(nn_, start);
        s_.y[nn_] = f(start);
        for (int j = 1; j <= n_; ++j) {
            const double kept = start[j];
            start[j] = start[j] + step_[j] * del;
            copyVertex(j, start);
            s_.y[j] = f(start);
            start[j] = kept;
        }
        icount += nn_;
    }

    // Ties keep the lowest index.
    void findBest() {
        ylo_ = s_.y[1];
        ilo_ = 1;
        for (int i = 2; i <= nn_; ++i) {
            if (s_.y[i] < ylo_) {
                ylo_ = s_.y[i];
                ilo_ = i;
            }
        }
    }

    void replaceWorst(int ihi, const MinimiseVector& x, double value) {
        copyVertex(ihi, x);
        s_.y[ihi] = value;
    }

    // Moves every vertex halfway toward the best one and re-evaluates all of them.
    void shrink(std::int32_t& icount) {
        MinimiseVector x{};
        for (int j = 1; j <= nn_; ++j) {
            for (int i = 1; i <= n_; ++i) {
                s_.p[j][i] = (s_.p[j][i] + s_.p[ilo_][i]) * 0.5;
                x[i] = s_.p[j][i];
            }
            s_.y[j] = f(x);
        }
        icount += nn_;
    }

    // The inner loop; returns when converged or when the budget is found exceeded.
    void iterate(std::int32_t& icount, double& ynewlo) {
        for (;;) {
            if (progress_)
                progress_(icount);
            ynewlo = s_.y[1];
            int ihi = 1;
            for (int i = 2; i <= nn_; ++i) {
                if (s_.y[i] > ynewlo) {
                    ynewlo = s_.y[i];
                    ihi = i;
                }
            }
            for (int i = 1; i <= n_; ++i) {
                double z = 0.0;
                for (int j = 1; j <= nn_; ++j)
                    z += s_.p[j][i];
                z -= s_.p[ihi][i];
                s_.pbar[i] = z / dn_;
            }
            for (int i = 1; i <= n_; ++i)
                s_.pstar[i] = s_.pbar[i] + kReflection * (s_.pbar[i] - s_.p[ihi][i]);
            const double ystar = f(s_.pstar);
            ++icount;

            if (ystar < ylo_) {
                for (int i = 1; i <= n_; ++i)
                    s_.p2star[i] = s_.pbar[i] + kExpansion * (s_.pstar[i] - s_.pbar[i]);
                const double y2star = f(s_.p2star);
                ++icount;
                if (ystar < y2star)
                    replaceWorst(ihi, s_.pstar, ystar);
                else
                    replaceWorst(ihi, s_.p2star, y2star);
            } else {
                int l = 0;
                for (int i = 1; i <= nn_; ++i) {
                    if (s_.y[i] > ystar)
                        ++l;
                }
                if (l > 1) {
                    replaceWorst(ihi, s_.pstar, ystar);
                } else if (l == 0) {
                    for (int i = 1; i <= n_; ++i)
                        s_.p2star[i] = s_.pbar[i] + kContraction * (s_.p[ihi][i] - s_.pbar[i]);
                    const double y2star = f(s_.p2star);
                    ++icount;
                    if (s_.y[ihi] < y2star) {
                        shrink(icount);
                        if (icount > kcount_)
                            return;
                        findBest();
                        continue;
                    }
                    replaceWorst(ihi, s_.p2star, y2star);
                } else {
                    // Contraction on the reflection side keeps the better of the two points.
                    for (int i = 1; i <= n_; ++i)
                        s_.p2star[i] = s_.pbar[i] + kContraction * (s_.pstar[i] - s_.pbar[i]);
                    const double y2star = f(s_.p2star);
                    ++icount;
                    if (y2star <= ystar)
                        replaceWorst(ihi, s_.p2star, y2star);
                    else
                        replaceWorst(ihi, s_.pstar, ystar);
                }
            }

            if (s_.y[ihi] < ylo_) {
                ylo_ = s_.y[ihi];
                ilo_ = ihi;
            }
            --jcount_;
            if (jcount_ != 0)
                continue;
            if (icount > kcount_)
                return;
            jcount_ = konvge_;
            double z = 0.0;
            for (int i = 1; i <= nn_; ++i)
                z += s_.y[i];
            const double mean = z / dnn_;
            z = 0.0;
            for (int i = 1; i <= nn_; ++i) {
                const double dev = s_.y[i] - mean;
                z += dev * dev;
            }
            if (z <= rq_)
                return;
        }
    }

    // Probes each parameter on both sides of the result; kMinimiseBudgetExceeded (a lower value was
    // found, xmin left at that probe) asks for a restart. No budget check runs here.
    std::int16_t closingTest(MinimiseVector& xmin, double ynewlo, std::int32_t& icount) const {
        for (int i = 1; i <= n_; ++i) {
            const double d = step_[i] * kProbeFactor;
            xmin[i] += d;
            double z = f(xmin);
            ++icount;
            if (z < ynewlo)
                return kMinimiseBudgetExceeded;
            xmin[i] -= 2.0 * d;
            z = f(xmin);
            ++icount;
            if (z < ynewlo)
                return kMinimiseBudgetExceeded;
            xmin[i] += d;
        }
        return kMinimiseOk;
    }

    const int n_;
    const int nn_;
    const double dn_;
    const double dnn_;
    const double rq_;
    const MinimiseVector& step_;
    const std::int16_t konvge_;
    const std::int32_t kcount_;
    const MinimiseObjective& objective_;
    const MinimiseProgress& progress_;

    Simplex s_;
    std::int16_t jcount_ = 0;
    double ylo_ = 0.0;
    int ilo_ = 1;
};

}  // namespace

void Minimise(std::int16_t n, MinimiseVector& start, MinimiseVector& xmin, double& ynewlo, double reqmin,
              const MinimiseVector& step, std::int16_t konvge, std::int32_t kcount, std::int32_t& icount,
              std::int16_t& numres, std::int16_t& ifault, const MinimiseObjective& objective,
              const MinimiseProgress& progress) {
    if (reqmin <= 0.0 || n < 1 || n > kMinimiseMaxParameters || konvge < 1) {
        ifault = kMinimiseInvalidInput;
        return;
    }
    Method method(n, reqmin, step, konvge, kcount, objective, progress);
    method.run(start, xmin, ynewlo, icount, numres, ifault);
}

}  // namespace ruvezuv
