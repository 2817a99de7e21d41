-- Thu Dec 31 12:00:00 2026
-- **********************************************************
-- VANTIX_5 V5.00 generated LUA-Stimulus
-- Destination PLC: KQ3

function stimulate( time )

   -- Input variables for stimulus:

   if ( time >= 100 * ns and time < 400 * ns ) or ( time >= 700 * ns and time < 1000 * ns ) then
      en = bit(1)
   else
      en = bit(0)
   end
   if time >= 730 * ns and time < 780 * ns then
      rs = bit(1)
   else
      rs = bit(0)
   end
end

