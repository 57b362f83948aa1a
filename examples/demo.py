"""A short tour: one-shot DCT-II, a reusable plan, and normalisation."""
import numpy as np

import kelto

x = np.linspace(0.0, 1.0, 8)
print("dct2(x)            =", np.round(kelto.dct(x, kind="type2"), 6))

plan = kelto.DctPlan("type2", 1000, dtype="f32", scaling="ortho")
signal = np.random.default_rng(0).standard_normal(1000).astype(np.float32)
out = plan.execute_into(signal)
print(plan)
print("energy preserved    :", np.isclose(np.dot(signal, signal), np.dot(out, out), rtol=1e-4))
