-- Thu Dec 31 12:00:00 2026
-- **********************************************************
-- VANTIX_5 V5.00 generated LUA-Stimulus
-- Destination PLC: KQ3

function stimulate( time )

   -- Input variables for stimulus:

   if time >= 10 * us then
      a = bit(1)
   elseif time >= 5 * us then
      a = bit(0)
   else
      a = bit(1)
   end

   if time >= 10 * us then
      b = bit(1)
   elseif time >= 5 * us then
      b = bit(0)
   else
      b = bit(1)
   end

end

